/*
 * Holds what the level-starting dialogs share, along with the booster slot they display and the
 * pregame dialog built on top. Init loads the level's pages, then sums their goals into the target
 * row and refreshes the boosters; the order matters, because the targets are read from the pages
 * and depend on the coin-level flag. A booster pick lives in its item's selected flag, which
 * UpdateBoosters redraws and then writes to Settings through Record. A new item reads that stored
 * pick back once, so picks carry over to the next opening. Play finally sends the pages and the
 * usable picks in one ErasePlayLevel event.
 */
#include "match3/dialogs/ZM3StartBaseDialog.h"

#include "app/runtime/ZGameRuntime.h"
#include "core/scene/GameObjectUtils.h"
#include "events/Framework.h"
#include "events/Match3.h"
#include "events/Tile.h"
#include "match3/dialogs/M3DialogKit.h"
#include "match3/dialogs/ZM3BuyBoosterDialog.h"
#include "match3/rules/level/ZEraseMapData.h"
#include "platform/animation/Animation.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/Layout.h"
#include "platform/canvas/Selectables.h"
#include "platform/content/Assets.h"
#include "platform/content/Settings.h"
#include "platform/scene/Description.h"
#include "platform/scene/TreeBuilder.h"
#include "playerdata/ZM3UserData.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Match3.h"
#include "story/ZIntroMask.h"
#include "tables/Table.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/localization/ZLocalizeLabel.h"

#include <algorithm>
#include <fmt/format.h>

namespace {

using namespace M3DialogKit;

constexpr const char* levelsFolder = "levels/";
// Where the content's assets lie.
constexpr const char* contentRoot = "assets/arts/";
constexpr const char* pickKeyPrefix = "m3.booster.";

// Key of the flag telling that this player has already been shown this booster unlocked. Player
// "42" and booster "preA" give "booster42preA"; without player data the middle part is left out.
std::string ShownKey(const std::string& id) {
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    return "booster" + (player ? player->GetUserId() : std::string()) + id;
}

void PlayOn(const Handle<Animation>& animation, const std::string& clip) {
    // A missing animation or clip is skipped quietly, so a slot prefab need not carry every clip.
    if (animation && animation->FindClip(clip))
        animation->Play(clip);
}

bool IsUnlocked(const std::string& id) {
    const Ref<ZM3UserData> record = ZM3UserData::Current();
    // Without a user record each booster counts as locked, and Stock below reports zero.
    return record && record->IsBoosterUnlocked(id);
}

int32_t Stock(const std::string& id) {
    const Ref<ZM3UserData> record = ZM3UserData::Current();
    return record ? record->GetBoosterCount(id) : 0;
}

} // namespace

// ZM3BoosterItem

void ZM3BoosterItem::Describe(Description<ZM3BoosterItem>& type) {
    type.Field("button", &ZM3BoosterItem::button)
        .Field("icon", &ZM3BoosterItem::icon)
        .Field("num", &ZM3BoosterItem::num)
        .Field("buy", &ZM3BoosterItem::buy)
        .Field("locked", &ZM3BoosterItem::locked)
        .Field("choose", &ZM3BoosterItem::choose)
        .Field("ani", &ZM3BoosterItem::ani)
        .Field("boosterId", &ZM3BoosterItem::boosterId)
        .Field("selected", &ZM3BoosterItem::selected);
}
REGISTER_COMPONENT(ZM3BoosterItem);

void ZM3BoosterItem::OnStarted() {
    ZComponentBase::OnStarted();
    GetEventComp().Listen<GameEvents::BoosterChange>(
        {this, [this](GameEvents::BoosterChange* change) {
             // Every slot hears each change, so it has to pick out its own. boosterId is filled by
             // the first UpdateUI; until then a change for a real booster does not match.
             if (!change || change->boosterId != boosterId)
                 return;
             // Only a gain plays the clip, but spending also goes on to the refresh below, so the
             // count stays right.
             if (change->changeCount > 0)
                 PlayOn(ani, "UI_game_booster_add");
             UpdateUI(Config::Table<Config::BoosterConfig>::FindBy_Id(boosterId));
         }});
}

void ZM3BoosterItem::Init(const Ref<Config::BoosterConfig::Row>& booster) {
    if (!booster)
        return;
    // A stored pick comes back only if it can still be used: a saved 1 with a stock of 0 gives an
    // unselected slot.
    selected = Service<Settings>().GetInt(pickKeyPrefix + booster->Id, 0) == 1 && IsUnlocked(booster->Id) &&
               Stock(booster->Id) > 0;
}

void ZM3BoosterItem::UpdateUI(const Ref<Config::BoosterConfig::Row>& booster) {
    if (!booster)
        return;
    boosterId = booster->Id;
    // The stored pick is read once per item. Reading it on each refresh would undo a press,
    // because OnClickBooster changes the flag first and the new value is saved only after the
    // refresh.
    if (!inited) {
        inited = true;
        Init(booster);
    }
    ShowSprite(icon, booster->Resource);
    const Handle<SceneObject> numObject = num ? Handle<SceneObject>(num->GetObject()) : nullptr;
    if (!IsUnlocked(boosterId)) {
        // A locked booster loses its pick. The early return also leaves the shown flag unset, so
        // the unlock clip is still due on the first refresh after unlocking.
        selected = false;
        Show(choose, false);
        Show(numObject, false);
        Show(buy, false);
        Show(locked, true);
        PlayOn(ani, "UI_Game_Start_booster_lock");
        return;
    }
    Show(locked, false);
    Settings& settings = Service<Settings>();
    const std::string key = ShownKey(boosterId);
    // The flag has to be read before it is set to 1 below, or the first showing could not be told
    // from later ones.
    const int flag = settings.GetInt(key, 0);
    const int32_t stock = Stock(boosterId);
    settings.SetInt(key, 1);
    // First showing of an unlocked booster that is in stock: it starts unselected, even if Init
    // restored a pick, and its button is blocked for UNLOCK_TIME while the unlock clip plays.
    if (flag == 0 && stock >= 1) {
        selected = false;
        SetText(num, "x" + std::to_string(stock));
        Show(numObject, true);
        Show(buy, false);
        PlayOn(ani, "UI_Game_Start_booster_unlock");
        DoAnimation(UNLOCK_TIME);
    } else if (stock < 1) {
        // With nothing in stock the buy mark takes the place of the count.
        Show(numObject, false);
        Show(buy, true);
    } else {
        SetText(num, "x" + std::to_string(stock));
        Show(numObject, true);
        Show(buy, false);
    }
    Show(choose, selected);
}

void ZM3BoosterItem::DoAnimation(float duration) {
    if (button)
        button->interactable = false;
    // The button is looked up again when the delay ends, since its handle may have become empty by
    // then.
    ComponentExt::Delay(*this, duration, {this, [this] {
                                              if (button)
                                                  button->interactable = true;
                                          }});
}

// ZM3StartBaseDialog

void ZM3StartBaseDialog::M3Target::Describe(Description<M3Target>& type) {
    type.Field("root", &M3Target::root).Field("icon", &M3Target::icon).Field("num", &M3Target::num);
}

void ZM3StartBaseDialog::BoosterHightlightCfg::Describe(Description<BoosterHightlightCfg>& type) {
    type.Field("boosterName", &BoosterHightlightCfg::boosterName)
        .Field("introSteps", &BoosterHightlightCfg::introSteps);
}

void ZM3StartBaseDialog::Describe(Description<ZM3StartBaseDialog>& type) {
    type.Base<ZGameDialogBase>()
        .Field("introHighlights", &ZM3StartBaseDialog::introHighlights)
        .Field("title", &ZM3StartBaseDialog::title)
        .Field("targets", &ZM3StartBaseDialog::targets)
        .Field("boosterTemplate", &ZM3StartBaseDialog::boosterTemplate)
        .Field("boosterParent", &ZM3StartBaseDialog::boosterParent)
        .Handler("OnClickBooster", &ZM3StartBaseDialog::OnClickBooster);
}
REGISTER_COMPONENT(ZM3StartBaseDialog);

void ZM3StartBaseDialog::OnCreated() {
    ZGameDialogBase::OnCreated();
    // The booster row is a one-line grid; its direction is not a template field.
    if (const Handle<LayoutGroup> row = boosterParent ? boosterParent->GetComponent<LayoutGroup>() : nullptr)
        row->direction = LayoutGroup::Direction::Grid;
    StyleTexts(*GetObject());
    // Only boosters whose id starts with "pre" are offered here, ordered by their Order column. A
    // row's index in this list is also the index of its item in boosterItemList, so the list must
    // not be reordered once items exist.
    for (const auto& row : Config::Table<Config::BoosterConfig>::Rows())
        if (row && row->Id.starts_with("pre"))
            preBoosterList.push_back(row);
    std::ranges::sort(preBoosterList, {}, [](const auto& row) { return row->Order; });
    // The template is only a pattern and stays hidden; UpdateBoosters activates the copies it
    // makes.
    if (boosterTemplate)
        boosterTemplate->GetObject()->SetActive(false);
    WireButton(GetObject(), "panel/close", {this, &ZGameDialogBase::OnClose});
}

void ZM3StartBaseDialog::Init(int32_t levelId) {
    _levelId = levelId;
    // The results of an earlier call are dropped before the table lookup, so an unknown level
    // leaves no pages behind and CanPlay answers false.
    _eraseMapDatas.clear();
    _mainPageLoaded = false;
    const auto row = Config::Table<Config::M3LevelConfig>::FindBy_Id(levelId);
    if (!row) {
        Log::Error(fmt::format("can't find m3 level: {0}", levelId));
        return;
    }
    const Ref<ZM3UserData> record = ZM3UserData::Current();
    const bool introFinished = record && record->IsIntroFinished(levelId);
    // Tutorial pages go in front of the main page until the intro is finished, and afterwards only
    // if the row sets TutorialCompleteIsShow to 1. A missing user record counts as not finished. A
    // tutorial page that fails to load is left out and does not stop the level.
    if (!introFinished || row->TutorialCompleteIsShow == 1)
        for (const std::string& name : row->TutorialLevelFile)
            if (!name.empty())
                if (Ref<ZEraseMapData> page = LoadOneMap(name))
                    _eraseMapDatas.push_back(std::move(page));
    // The main page is always the last; without it there is no level to play.
    if (Ref<ZEraseMapData> page = LoadOneMap(row->LevelFile)) {
        _eraseMapDatas.push_back(std::move(page));
        _mainPageLoaded = true;
    }
    // Has to be settled before InitTargets, which leaves the target row alone on a coin level.
    _isCoinLevel = !_eraseMapDatas.empty() && _eraseMapDatas.back()->IsCoinLevel();
    InitTargets();
    UpdateBoosters();
    if (title)
        ZLocalizeLabel::SetText(*title, "TID_CODE_LEVEL", levelId);
}

// Takes a page name with or without its folder: "12" and "levels/12" both lead to "levels/12.txt"
// under contentRoot. A missing or unreadable page is logged and returned as null, so callers must
// check the result.
Ref<ZEraseMapData> ZM3StartBaseDialog::LoadOneMap(const std::string& fileName) {
    // The level table names its pages with their folder already.
    const std::string page =
        (fileName.starts_with(levelsFolder) ? fileName : std::string(levelsFolder) + fileName) + ".txt";
    const std::string path = contentRoot + page;
    Assets& assets = Service<Assets>();
    if (!assets.Exists(typeid(TextAsset), path)) {
        Log::Error(fmt::format("level page {0} is missing", page));
        return nullptr;
    }
    try {
        // Checked whole here, so that a page that no board can be built from refuses its level before energy is
        // spent on it.
        return ZEraseMapData::LoadPage(assets.LoadText(path));
    } catch (const ZBadPageError& fault) {
        Log::Error(fmt::format("level page {0} cannot be read: {1}", page, fault.what()));
        return nullptr;
    }
}

void ZM3StartBaseDialog::InitTargets() {
    if (_isCoinLevel || targets.empty())
        return;
    std::vector<std::pair<std::string, int32_t>> summed;
    for (const Ref<ZEraseMapData>& page : _eraseMapDatas)
        for (const ZEraseMapData::Target& target : page->targets) {
            // Goals of the same name are added up over all pages, in the order in which they first
            // appear. Pages with A 10, B 5 and then A 20 give A 30, B 5. A sorted map would lose
            // that order.
            const auto found = std::ranges::find(summed, target.name, &std::pair<std::string, int32_t>::first);
            if (found == summed.end())
                summed.emplace_back(target.name, target.count);
            else
                found->second += target.count;
        }
    // Slots without a goal are switched off, and goals beyond the last slot are not shown.
    for (size_t k = 0; k < targets.size(); ++k) {
        M3Target& slot = targets[k];
        const bool used = k < summed.size();
        if (slot.root)
            slot.root->GetObject()->SetActive(used);
        if (!used)
            continue;
        SetText(slot.num, std::to_string(summed[k].second));
        // Page targets name their goal kinds by the member names that key the goal table.
        const auto row = Config::Table<Config::M3GoalConfig>::FindBy_Id(summed[k].first);
        if (row && slot.icon) {
            // A row without a resource keeps the slot's present art but still gets its scale.
            if (!row->Resource.empty())
                slot.icon->overrideArt = iconPath + row->Resource;
            slot.icon->GetObject()->localScale = Vec3(row->Scale);
        }
    }
    std::vector<SceneObject*> row;
    for (const M3Target& slot : targets)
        row.push_back(slot.root ? slot.root->GetObject() : nullptr);
    CentreRow(row);
}

void ZM3StartBaseDialog::UpdateBoosters() {
    for (size_t i = 0; i < preBoosterList.size(); ++i) {
        const auto& row = preBoosterList[i];
        // Copies are made on the first pass only; later calls reuse them, so refreshing after a
        // press adds no new slots.
        if (boosterItemList.size() <= i) {
            if (!boosterTemplate || !boosterParent)
                break;
            const Handle<SceneObject> copy = TreeBuilder::Clone(*boosterTemplate->GetObject(), boosterParent.Get());
            StyleTexts(*copy);
            copy->SetActive(true);
            const Handle<ZM3BoosterItem> item = copy->GetComponent<ZM3BoosterItem>();
            // Added even when the copy has no ZM3BoosterItem: the empty handle keeps the indices
            // in step with preBoosterList, and loops over the items have to check for it.
            boosterItemList.push_back(item);
            // The listener is added only when the copy is made. Adding it on each refresh would
            // call the handler several times for one press, and an even number of toggles would
            // cancel out.
            if (item && item->button)
                item->button->onClick.AddListener({this, &ZM3StartBaseDialog::OnClickBooster});
        }
        const Handle<ZM3BoosterItem>& item = boosterItemList[i];
        if (!item)
            continue;
        // Also gives the item its boosterId, which Record and OnClickBooster rely on.
        item->UpdateUI(row);
        for (const BoosterHightlightCfg& entry : introHighlights) {
            if (entry.boosterName != row->Id)
                continue;
            SceneObject& object = *item->GetObject();
            // This runs on every refresh, so the components are fetched if present rather than
            // added again.
            object.GetOrAddComponent<ZIntroHighlight>()->bindIntroSteps = entry.introSteps;
            object.GetOrAddComponent<ZIntroTargetButton>()->bindIntroSteps = entry.introSteps;
        }
    }
    // Comes after the items have been refreshed, because UpdateUI may clear a pick, and the
    // cleared value is the one to store.
    Record();
}

void ZM3StartBaseDialog::Record() {
    Settings& settings = Service<Settings>();
    for (const Handle<ZM3BoosterItem>& item : boosterItemList)
        if (item && !item->boosterId.empty())
            settings.SetInt(pickKeyPrefix + item->boosterId, item->selected ? 1 : 0);
}

void ZM3StartBaseDialog::OnClickBooster() {
    GetEventComp().Send(GameEvents::PlaySound::Create("m_pre_booster_choose", 1.0f, nullptr, false));
    // All slots share this handler and it gets no argument, so the pressed slot is found by
    // comparing each button's object with the canvas's selected object. Without a canvas or a
    // match, nothing is chosen.
    const Handle<Canvas> canvas = GetObject()->GetComponentInParent<Canvas>();
    const Handle<SceneObject> pressed = canvas ? canvas->Selected() : nullptr;
    Handle<ZM3BoosterItem> slot;
    for (const Handle<ZM3BoosterItem>& item : boosterItemList)
        if (item && item->button && pressed && item->button->GetObject() == pressed.Get())
            slot = item;
    if (!slot)
        return;
    PlayOn(slot->ani, "UI_Game_Start_booster_click");
    const auto row = Config::Table<Config::BoosterConfig>::FindBy_Id(slot->boosterId);
    if (!row)
        return;
    // The checks go from locked to out of stock to usable: a locked booster gives a tip with its
    // unlock level, an empty one opens the shop, and only one in stock is toggled.
    if (!IsUnlocked(row->Id)) {
        GetEventComp().Send(GameEvents::PromptShowTip::Create(Translate("TID_CODE_UNLOCK_ITEM", row->UnlockLevel)));
        return;
    }
    if (Stock(row->Id) < 1) {
        const Handle<ZUIManager> dialogs = ZUIManager::Instance();
        const Handle<ZM3BuyBoosterDialog> shop =
            dialogs ? dialogs->PushDialog(ZM3BuyBoosterDialog::dialogName).As<ZM3BuyBoosterDialog>() : nullptr;
        if (shop)
            shop->Init(row->Id, {this, [this, slot](bool success, int32_t) {
                                     // A purchase selects the booster right away, sparing the
                                     // player another press. A failed one leaves the pick as it
                                     // was.
                                     if (!success || !slot)
                                         return;
                                     PlayOn(slot->ani, "UI_Game_Start_booster_num");
                                     slot->selected = true;
                                     UpdateBoosters();
                                 }});
        return;
    }
    slot->selected = !slot->selected;
    // Redraws the choose mark and, through Record, stores the new pick.
    UpdateBoosters();
}

std::vector<std::string> ZM3StartBaseDialog::GetUsedBoosters() const {
    std::vector<std::string> used;
    // The stock is checked again because the selected flag alone does not prove it: a slot still
    // marked after its stock has fallen to 0 is left out.
    for (const Handle<ZM3BoosterItem>& item : boosterItemList)
        if (item && item->selected && Stock(item->boosterId) > 0)
            used.push_back(item->boosterId);
    return used;
}

bool ZM3StartBaseDialog::HasUsedBooster() const {
    // Looks at the selected flags alone, unlike GetUsedBoosters, which also asks for stock.
    return std::ranges::any_of(boosterItemList, [](const auto& item) { return item && item->selected; });
}

void ZM3StartBaseDialog::UseBooster(const std::string& id) {
    // Only ever adds a pick: the other slots keep theirs, and an id that is unknown, locked or out
    // of stock changes nothing.
    for (const Handle<ZM3BoosterItem>& item : boosterItemList)
        if (item && item->boosterId == id && IsUnlocked(id) && Stock(id) > 0)
            item->selected = true;
    UpdateBoosters();
}

int32_t ZM3StartBaseDialog::levelId() const {
    return _levelId;
}

bool ZM3StartBaseDialog::isCoinLevel() const {
    return _isCoinLevel;
}

// Refers to the dialog's own list, which the next Init clears; copy it to keep the pages longer.
const std::vector<Ref<ZEraseMapData>>& ZM3StartBaseDialog::eraseMapDatas() const {
    return _eraseMapDatas;
}

const std::vector<Handle<ZM3BoosterItem>>& ZM3StartBaseDialog::boosterItems() const {
    return boosterItemList;
}

bool ZM3StartBaseDialog::CanPlay() const {
    // True only once Init has loaded the main page; tutorial pages alone do not make a level
    // playable.
    return _mainPageLoaded;
}

// ZM3PregameDialog

void ZM3PregameDialog::Describe(Description<ZM3PregameDialog>& type) {
    type.Base<ZM3StartBaseDialog>()
        .Field("targetParent", &ZM3PregameDialog::targetParent)
        .Field("goldTitle", &ZM3PregameDialog::goldTitle)
        .Field("gold", &ZM3PregameDialog::gold)
        .Handler("Play", &ZM3PregameDialog::Play);
}
REGISTER_COMPONENT(ZM3PregameDialog);

void ZM3PregameDialog::OnCreated() {
    ZM3StartBaseDialog::OnCreated();
    WireButton(GetObject(), "panel/play", {this, &ZM3PregameDialog::Play});
}

void ZM3PregameDialog::Init(int32_t levelId) {
    // The base goes first because it works out _isCoinLevel, which decides the layout below.
    ZM3StartBaseDialog::Init(levelId);
    Show(gold, _isCoinLevel);
    if (_isCoinLevel) {
        if (goldTitle)
            ZLocalizeLabel::SetText(*goldTitle, "TID_CODE_LEVEL", levelId);
        Show(targetParent, false);
    }
}

void ZM3PregameDialog::Play() {
    const float now = Time::Now();
    // Presses within PLAY_INTERVAL of the last accepted one are dropped, so a double tap does not
    // start the level twice. A dropped press does not restart the interval.
    if (now - lastClickTime <= PLAY_INTERVAL)
        return;
    lastClickTime = now;
    // A level whose row or main page is missing cannot start: the player is told and the dialog closes.
    if (!CanPlay()) {
        GetEventComp().Send(GameEvents::PromptShowTip::Create(Translate("TID_CODE_LEVEL_UNAVAILABLE")));
        OnClose();
        return;
    }
    // The boosters are collected at the moment of the press, so the event carries the final picks.
    GetEventComp().Send(GameEvents::ErasePlayLevel::Create(_levelId, _eraseMapDatas, GetUsedBoosters()));
    OnClose();
}

void ZM3PregameDialog::InitForDailyTask(int dailyTaskId) {
    ZM3StartBaseDialog::InitForDailyTask(dailyTaskId);
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    // Opens the player's current level, or level 1 when there is no player data. Init is virtual,
    // so a derived dialog's own version would run here.
    Init(player ? player->GetLevel() : 1);
}
