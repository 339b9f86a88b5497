/*
 * Fills the level-start dialog in one of two layouts, chosen by whether the level's goal is a coin
 * goal. A normal level lists its goals and closes by itself; a coin level either does the same
 * with a notice or, from a configured level on, waits for a multiplier to be pressed. Init and the
 * end of the opening clip may come in either order, so each records that it has happened and the
 * later one closes the dialog. Every multiplier ends in Choose, which sends GoldMultiply once and
 * closes; Buy puts a gem payment before it.
 */
#include "match3/dialogs/ZM3GameTargetDisplayDialog.h"

#include "events/Framework.h"
#include "events/Match3.h"
#include "events/PlayerData.h"
#include "match3/dialogs/M3DialogKit.h"
#include "match3/rules/flow/ZEraseGoal.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "match3/session/ZEraseManager.h"
#include "platform/canvas/Graphics.h"
#include "platform/scene/Description.h"
#include "tables/Table.h"
#include "ui/localization/ZLocalizeLabel.h"

namespace {

using namespace M3DialogKit;

} // namespace

void IconInfo::Describe(Description<IconInfo>& type) {
    type.Field("icon", &IconInfo::icon).Field("displayOrder", &IconInfo::displayOrder);
}

std::string IconInfo::atlas() const {
    return ATLAS_PATH;
}

void ZM3GameTargetDisplayDialog::M3Target::Describe(Description<M3Target>& type) {
    type.Field("root", &M3Target::root).Field("icon", &M3Target::icon).Field("num", &M3Target::num);
}

void ZM3GameTargetDisplayDialog::Describe(Description<ZM3GameTargetDisplayDialog>& type) {
    type.Base<ZGameDialogBase>()
        .Field("targets", &ZM3GameTargetDisplayDialog::targets)
        .Field("normalLevelRoot", &ZM3GameTargetDisplayDialog::normalLevelRoot)
        .Field("gemIcon", &ZM3GameTargetDisplayDialog::gemIcon)
        .Field("btnX", &ZM3GameTargetDisplayDialog::btnX)
        .Field("gemText", &ZM3GameTargetDisplayDialog::gemText)
        .Field("coinDescText", &ZM3GameTargetDisplayDialog::coinDescText)
        .Field("coinLevelRoot", &ZM3GameTargetDisplayDialog::coinLevelRoot)
        .Handler("OnClickX1", &ZM3GameTargetDisplayDialog::OnClickX1)
        .Handler("OnClickX2", &ZM3GameTargetDisplayDialog::OnClickX2)
        .Handler("OnClickX3", &ZM3GameTargetDisplayDialog::OnClickX3);
}
REGISTER_COMPONENT(ZM3GameTargetDisplayDialog);

void ZM3GameTargetDisplayDialog::OnCreated() {
    ZGameDialogBase::OnCreated();
    StyleTexts(*GetObject());
    // The button at index i gets the press for multiplier i + 1. The loop ends with the shorter of
    // the two lists, so a scene may hold fewer or more buttons than there are presses.
    const std::vector<void (ZM3GameTargetDisplayDialog::*)()> presses = {&ZM3GameTargetDisplayDialog::OnClickX1,
                                                                         &ZM3GameTargetDisplayDialog::OnClickX2,
                                                                         &ZM3GameTargetDisplayDialog::OnClickX3};
    for (size_t i = 0; i < btnX.size() && i < presses.size(); ++i)
        if (btnX[i])
            WireButton(btnX[i].Get(), "", {this, presses[i]});
}

void ZM3GameTargetDisplayDialog::Init(const Ref<ZEraseRuntimeData>& eraseRuntimeData, bool isEditor) {
    _isEditor = isEditor;
    // Null data counts as a normal level, which is why the coin branch below reads levelId without
    // checking the reference again.
    _isCoinLevel = eraseRuntimeData && eraseRuntimeData->goal().IsCoinGoal();
    // Everything optional is hidden first, so each branch only has to show its own parts.
    Show(normalLevelRoot, false);
    Show(coinLevelRoot, false);
    Show(gemIcon, false);
    if (_isCoinLevel)
        InitCoinLevel(eraseRuntimeData->levelId());
    else
        InitNormalLevel(eraseRuntimeData);
    _initDone = true;
    // The opening clip may already have ended when the opener calls Init.
    if (_appeared && _autoContinue)
        OnClose();
}

void ZM3GameTargetDisplayDialog::InitCoinLevel(int32_t levelId) {
    Show(gemIcon, true);
    Show(coinLevelRoot, true);
    const auto settings = GameConfig();
    const int32_t count = settings ? static_cast<int32_t>(settings->M3CoinLevelMultiplyRatio.size()) : 0;
    // Missing settings count as being before the start level. The loop below depends on this: it
    // skips the prices whenever this is true, and so never reads through null settings.
    const bool before = !settings || levelId < settings->M3CoinLevelMultiplyStart;
    if (coinDescText)
        ZLocalizeLabel::SetText(*coinDescText, before ? "TID_UI_MULTIPLY_COINS_DESC" : "TID_UI_MULTIPLY_COINS_DESC_2");
    // Index 0 is the free x1 button, hence "<=": with two ratios configured, i runs over 0, 1 and
    // 2. Prices start one button later, so button 1 shows gem price 0 in gemText 0, and button 2
    // shows price 1 in gemText 1.
    for (int32_t i = 0; i <= count && i < static_cast<int32_t>(btnX.size()); ++i) {
        Show(btnX[static_cast<size_t>(i)], !before);
        if (before || i < 1)
            continue;
        const size_t price = static_cast<size_t>(i - 1);
        if (price < gemText.size() && price < settings->M3CoinLevelMultiplyGem.size())
            SetText(gemText[price], std::to_string(settings->M3CoinLevelMultiplyGem[price]));
    }
    // With no multiplier to choose, the dialog may close itself; otherwise it stays until a button
    // is pressed.
    _autoContinue = before;
}

void ZM3GameTargetDisplayDialog::InitNormalLevel(const Ref<ZEraseRuntimeData>& eraseRuntimeData) {
    Show(normalLevelRoot, true);
    const auto* goals = eraseRuntimeData ? &eraseRuntimeData->goal().targets() : nullptr;
    const size_t goalCount = goals ? goals->size() : 0;
    const Handle<ZEraseManager> manager = ZEraseManager::Instance();
    // Walks the slots, not the goals. With four slots and two goals, slots 0 and 1 are filled and
    // 2 and 3 are switched off; goals beyond the last slot are not shown.
    for (size_t j = 0; j < targets.size(); ++j) {
        M3Target& slot = targets[j];
        const bool used = j < goalCount;
        if (slot.root)
            slot.root->GetObject()->SetActive(used);
        if (!used)
            continue;
        const ZLevelTargetData& target = (*goals)[j];
        SetText(slot.num, std::to_string(target.need));
        ShowGoalIcon(slot.icon, target.target);
        // The manager knows the festival skins of the colour goals.
        const auto row = Config::Table<Config::M3GoalConfig>::FindBy_Id(std::string(EnumName(target.target)));
        // The art is overridden only for goals whose table row names a resource; the others keep
        // what ShowGoalIcon has set up.
        if (manager && slot.icon && row && !row->Resource.empty())
            slot.icon->overrideArt = manager->GetTargetResource(target.target);
    }
    std::vector<SceneObject*> row;
    for (const M3Target& slot : targets)
        row.push_back(slot.root ? slot.root->GetObject() : nullptr);
    CentreRow(row);
    _autoContinue = true;
}

void ZM3GameTargetDisplayDialog::OnAppearFinished() {
    ZGameDialogBase::OnAppearFinished();
    _appeared = true;
    // If Init has not run yet, only _appeared is recorded here and Init does the closing.
    if (_initDone && _autoContinue)
        OnClose();
}

void ZM3GameTargetDisplayDialog::OnClickX1() {
    Choose(1);
}

void ZM3GameTargetDisplayDialog::OnClickX2() {
    Buy(2);
}

void ZM3GameTargetDisplayDialog::OnClickX3() {
    Buy(3);
}

void ZM3GameTargetDisplayDialog::Choose(int32_t multiply) {
    // The first choice stands: later presses send no second multiplier.
    if (_chosen)
        return;
    _chosen = true;
    GetEventComp().Send(GameEvents::GoldMultiply::Create(multiply));
    OnClose();
}

void ZM3GameTargetDisplayDialog::Buy(int32_t multiply) {
    // In the editor x2 and x3 cost nothing, and the level is played at x1.
    if (_isEditor) {
        Choose(1);
        return;
    }
    const auto settings = GameConfig();
    // Multiplier 2 reads price 0 and multiplier 3 reads price 1. Anything below 2 would wrap to a
    // huge unsigned index and be turned away by the range check that follows.
    const size_t index = static_cast<size_t>(multiply - 2);
    if (_chosen || !settings || index >= settings->M3CoinLevelMultiplyGem.size())
        return;
    const int32_t price = settings->M3CoinLevelMultiplyGem[index];
    const std::string slot = multiply == 2 ? "coin_level_x2" : "coin_level_x3";
    GetEventComp().Send(GameEvents::UserCheckAndCostItem::Create(Common::ItemType::gem, price,
                                                                 {this,
                                                                  [this, multiply](bool success) {
                                                                      // After a failed payment nothing is marked as
                                                                      // chosen, so the dialog stays open and another
                                                                      // button can be pressed.
                                                                      if (!success || _chosen)
                                                                          return;
                                                                      PlaySound("ui_purchase");
                                                                      Choose(multiply);
                                                                  }},
                                                                 slot, true));
}

bool ZM3GameTargetDisplayDialog::autoContinue() const {
    return _autoContinue;
}
