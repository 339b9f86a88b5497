/*
 * Lets the player try the styles of a furniture group in the room and confirm one. The mediator
 * starts Init, which wires the taps, selects the group's present style and, for a first choice,
 * prepares the room's progress bar that is animated once the window has appeared. A tap in the
 * list goes through SelectFurniture, which previews the style and sets the buttons by its lock and
 * price. OnClickConfirm first collects an item payment or an advert where one is needed, then
 * ConfirmStep reports the choice and closes. The _confirm flag must be set before closing, because
 * OnClose reports a cancelled choice whenever it is false.
 */
#include "home/windows/decoration/DecorationSelect.h"

#include "analytics/TAUtil.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/ZEventManager.h"
#include "core/scene/GameObjectUtils.h"
#include "events/Framework.h"
#include "events/Home.h"
#include "events/PlayerData.h"
#include "events/Story.h"
#include "home/ZFurnitureGroupData.h"
#include "home/ZHouseData.h"
#include "home/ZOwnedHousesData.h"
#include "home/ZRoomData.h"
#include "home/room/ZFurnitureGroupView.h"
#include "live/ZLiveSections.h"
#include "platform/base/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/Controller.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/List.h"
#include "platform/widgets/Stage.h"
#include "platform/widgets/Transition.h"
#include "platform/widgets/Visuals.h"
#include "playerdata/ZUserData.h"
#include "store/SlotType.h"
#include "store/ZAdsManager.h"
#include "story/ZIntroMask.h"
#include "ui/localization/ZLocalizationManager.h"
#include "uibindings/Decoration.h"

REGISTER_COMPONENT(DecorationSelectView);

namespace {

constexpr float progressSeconds = 0.5f;
constexpr float progressHideDelay = 0.2f;
// Price types of a single style as ConfirmStep compares them: this one cannot be bought, the next
// is paid in gems, and other values are measured against the coins.
constexpr int specialPriceType = 2;
constexpr int gemPriceType = 1;
constexpr const char* extraCostSlot = "unlock Furniture";

// The page of `button_ctr` for a first choice before any tap, after a tap, and for a later change.
constexpr int buttonsFirstSet = 0;
constexpr int buttonsFirstSetChosen = 1;
constexpr int buttonsChange = 2;

// Yields null as soon as the user, the houses, the current house or its room is missing.
Ref<ZRoomData> CurrentRoomOfPlayer() {
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    const Ref<ZOwnedHousesData> houses = user ? user->ownedHouses : nullptr;
    const Ref<ZHouseData> house = houses ? houses->currentHouse() : nullptr;
    return house ? house->currentRoom() : nullptr;
}

// The gift marker of that name when it is of this package's class; a part of another class by that name is skipped.
Decoration::UI_CompGift* GiftMarker(const ProgressBar& bar, const std::string& name) {
    Widget* child = bar.GetChild(name);
    return child ? child->As<Decoration::UI_CompGift>().Get() : nullptr;
}

} // namespace

// The list and the confirm button belong to different guide steps, so each has its own names; a
// tap on one reports only its own steps as done.
const std::vector<std::string>& DecorationSelectView::ListIntroSteps() {
    static const std::vector<std::string> steps = {"intro_first_sofa_buy_3", "intro_first_wall_buy_3"};
    return steps;
}

const std::vector<std::string>& DecorationSelectView::ConfirmIntroSteps() {
    static const std::vector<std::string> steps = {"intro_first_sofa_buy_4", "intro_first_wall_buy_4"};
    return steps;
}

void DecorationSelectView::Describe(Description<DecorationSelectView>& type) {
    type.Base<FPopupView>();
}

void DecorationSelectView::OnCreated() {
    FPopupView::OnCreated();
    // Stays true until the first show animation has ended. When the window is shown again later,
    // DoShowAnimation finds it false and turns the progress bar's controller to the page used for
    // no progress.
    firstShowProgress = true;
    node = uiNode ? uiNode->As<Decoration::UI_SelectPanel>() : nullptr;
    if (!node)
        Log::Error("The furniture choice window needs the designed choice panel as its panel.");
    RegisterOnClose({this, &DecorationSelectView::OnClose});
    _currentRoomData = CurrentRoomOfPlayer();
}

// Names the group to the room while the window is open; OnClose sends the same event with null to
// end this.
void DecorationSelectView::OnViewStarted() {
    FPopupView::OnViewStarted();
    if (const Ref<DecorationSelectData> data = Data(); data && data->FurGroupView)
        GetEventComp().Send(GameEvents::MoveRoomDialogEvent::Create(data->FurGroupView));
}

// The window stands at the screen's edge away from the spot, so that the room shows each style as it is tapped:
// at the right for spots in the left third, else at the left.
void DecorationSelectView::PlaceBesideGroup() {
    const Ref<DecorationSelectData> data = Data();
    if (!uiNode || !data || !data->FurGroupView)
        return;
    // The picture is preferred because it is where the player sees the furniture; the view's own
    // object stands in when there is no picture.
    const Handle<SceneObject> image = data->FurGroupView->FurnitureImage();
    const SceneObject& spot = image ? *image : *data->FurGroupView->GetObject();
    // The spot is a world position, so it has to go through the camera for its layer before it can
    // be compared with stage coordinates. Without such a camera the window keeps its designed
    // place.
    const Handle<Camera> camera = Camera::ForLayer(spot.layer);
    if (!camera)
        return;
    Stage& stage = CurrentStage();
    const float screenWidth = stage.Root().Size().x;
    const float spotX = stage.ScreenToStage(camera->WorldToScreen(spot.Position())).x;
    // Only x is changed; the height comes from the design.
    uiNode->SetPosition({SideOfScreen(spotX, screenWidth, uiNode->Size().x), uiNode->Position().y});
}

float DecorationSelectView::SideOfScreen(float spotX, float screenWidth, float windowWidth) {
    constexpr float edgeGap = 24;
    // A window that cannot keep the gap on both sides is centred instead: 1050 wide on a screen of
    // 1080, it stands at 15. With room, a window of 500 on a screen of 1500 stands at 976 for a
    // spot at 400, and at 24 for a spot at 700.
    if (windowWidth + 2 * edgeGap >= screenWidth)
        return (screenWidth - windowWidth) / 2;
    // Spots in the middle count as right of it, so a spot near the middle does not flip the window between edges.
    return spotX < screenWidth / 3 ? screenWidth - windowWidth - edgeGap : edgeGap;
}

// Takes the style's number, which counts from 1, and gives its furniture row, or null when the
// window has no group.
Ref<Config::FurnitureConfig::Row> DecorationSelectView::Choice(int selectShowId) const {
    const Ref<DecorationSelectData> data = Data();
    if (!data || !data->FurGroupView || !data->FurGroupView->GetData())
        return nullptr;
    return data->FurGroupView->GetData()->getDecoratedFurnitureEntry(selectShowId);
}

// The first value tells whether an advert locks the style, the second is the item price that
// unlocks it, or null. A window without a group answers with neither, so nothing is shown as
// locked.
std::pair<bool, Ref<Common::Item>> DecorationSelectView::ShowAds(int selectShowId) const {
    const Ref<DecorationSelectData> data = Data();
    if (!data || !data->FurGroupView || !data->FurGroupView->GetData())
        return {false, nullptr};
    return data->FurGroupView->GetData()->ShowAds(selectShowId);
}

// The taps are wired before the group is checked, so that a window opened without a group can
// still be closed.
void DecorationSelectView::Init() {
    if (!node)
        return;
    PlaceBesideGroup();
    const Ref<DecorationSelectData> data = Data();
    const bool firstSet = data && data->FirstSet;
    SetOnClick(node->m_CoverBG.Get(), {this, &DecorationSelectView::OnCover});
    SetOnClick(node->m_cancelButton.Get(), {this, &DecorationSelectView::OnCancel});
    if (node->m_list)
        node->m_list->onClickItem.AddListener({this, [this](int, Container&) { OnListItem(); }});
    // The three buttons share one method. True asks to pay the item price; false leads to an
    // advert when the style is locked by one, and to plain confirmation when it is not.
    SetOnClick(node->m_extraCost.Get(), {this, [this] { OnClickConfirm(true); }});
    SetOnClick(node->m_confirmButton.Get(), {this, [this] {
                                                 btnYesClose.Dispatch();
                                                 OnClickConfirm(false);
                                             }});
    SetOnClick(node->m_ButtonAD.Get(), {this, [this] { OnClickConfirm(false); }});
    if (node->m_list)
        ZIntroHighlight::OnWidget(*node->m_list, listIntroSteps);
    if (node->m_confirmButton)
        ZIntroHighlight::OnWidget(*node->m_confirmButton, confirmIntroSteps);
    if (!data || !data->FurGroupView || !data->FurGroupView->GetData())
        return;
    const Ref<ZFurnitureGroupData> group = data->FurGroupView->GetData();
    const Ref<Config::FurnitureGroupConfig::Row> row = group->entry();
    InitTrack(row ? row->Name : std::string());
    if (node->m_button_ctr)
        node->m_button_ctr->SetSelectedIndex(firstSet ? buttonsFirstSet : buttonsChange);
    // Has to come before the loop, because SetIcon compares each style with the current selection
    // to mark the chosen one.
    SelectFurniture(group->selectShowId());
    const int choices = row ? static_cast<int>(row->SelectShow.size()) : 0;
    // Styles count from 1 and list items from 0, so style 3 is drawn on item 2. Styles without a
    // row, and items of another class, are skipped.
    for (int i = 1; i <= choices; ++i) {
        const Ref<Config::FurnitureConfig::Row> entry = group->getDecoratedFurnitureEntry(i);
        if (!entry || !node->m_list)
            continue;
        const auto [lockAds, extraCost] = ShowAds(i);
        if (lockAds)
            TAUtil::TrackAdsBtn(SlotName(SlotType::AdFurnitureSelectShow));
        if (auto* item = dynamic_cast<Decoration::UI_SelectItemButton*>(node->m_list->ItemAt(i - 1)))
            SetIcon(*item, entry, i, lockAds || extraCost);
    }
    InitProgress(firstSet);
}

void DecorationSelectView::SetIcon(Decoration::UI_SelectItemButton& item,
                                   const Ref<Config::FurnitureConfig::Row>& entry, int index, bool showLock) {
    if (item.m_imageLoader)
        item.m_imageLoader->SetUrl(entry->_Icon());
    // Two yes or no answers in one page number: 0 is open, 1 open and chosen, 2 locked, 3 locked
    // and chosen.
    if (item.m_ctrl_state)
        item.m_ctrl_state->SetSelectedIndex(2 * static_cast<int>(showLock) +
                                            static_cast<int>(index == _currentSelectShowId));
}

// A first choice is not dropped by a tap on the cover. For a later change the tap closes the
// window as a cancel does, but without the signal and the tracking of the cancel button.
void DecorationSelectView::OnCover() {
    const Ref<DecorationSelectData> data = Data();
    if (data && data->FirstSet)
        return;
    _confirm = false;
    Close();
}

void DecorationSelectView::OnCancel() {
    btnNoClose.Dispatch();
    // The record names the furniture that the group's data holds as placed, not the style being
    // previewed.
    Json record = ChoiceRecord(CurrentChoiceFurnitureId());
    TAUtil::Track("cancel_choose_building", record);
    _confirm = false;
    Close();
}

// Called by the listener that Init sets once node and its list exist, so neither is checked here.
void DecorationSelectView::OnListItem() {
    const Ref<DecorationSelectData> data = Data();
    if (data && data->FirstSet && node->m_button_ctr)
        node->m_button_ctr->SetSelectedIndex(buttonsFirstSetChosen);
    GetEventComp().Send(GameEvents::IntroClickTarget::Create(listIntroSteps, false));
    PlaySound("ui_3switch");
    // The position is read from the list itself, not from the event's arguments, and moved from
    // counting from 0 to the style numbers that count from 1.
    SelectFurniture(node->m_list->SelectedIndex() + 1);
    const Ref<Config::FurnitureConfig::Row> chosen = Choice(_currentSelectShowId);
    TAUtil::Track("click_choose_building", ChoiceRecord(chosen ? chosen->Id : 0));
}

// The common part of the reports for a tap, a cancel and a confirmation. Type 1 is a first choice
// and 2 a later change; a missing room, group or furniture is written as 0.
Json DecorationSelectView::ChoiceRecord(int furnitureId) const {
    const Ref<DecorationSelectData> data = Data();
    const Ref<ZFurnitureGroupData> group = data && data->FurGroupView ? data->FurGroupView->GetData() : nullptr;
    return Json{{"floor_id", _currentRoomData ? _currentRoomData->id() : 0},
                {"type", data && data->FirstSet ? 1 : 2},
                {"slot_id", group ? group->id() : 0},
                {"building_id", furnitureId}};
}

int DecorationSelectView::CurrentChoiceFurnitureId() const {
    const Ref<DecorationSelectData> data = Data();
    const Ref<ZFurnitureGroupData> group = data && data->FurGroupView ? data->FurGroupView->GetData() : nullptr;
    const Ref<Config::FurnitureConfig::Row> current = group ? group->decoratedFurnitureEntry() : nullptr;
    return current ? current->Id : 0;
}

void DecorationSelectView::SelectFurniture(int selectShowId) {
    if (!node || !node->m_list)
        return;
    const int count = node->m_list->NumItems();
    // Done before the early return below, so that tapping the chosen style again still brings the
    // marks of all items up to date.
    for (int k = 1; k <= count; ++k)
        if (auto* item = dynamic_cast<Decoration::UI_SelectItemButton*>(node->m_list->ItemAt(k - 1)))
            if (item->m_ctrl_state)
                item->m_ctrl_state->SetSelectedIndex(2 * static_cast<int>(ShowAds(k).first) +
                                                     static_cast<int>(k == selectShowId));
    // The same style again needs no new preview, and its advert offer is not counted a second
    // time.
    if (selectShowId == _currentSelectShowId)
        return;
    // Set before the preview is updated, since UpdateFurnitureGroupView looks the style up by this
    // member.
    _currentSelectShowId = selectShowId;
    node->m_list->SetSelectedIndex(selectShowId - 1);
    UpdateFurnitureGroupView();
    if (const Ref<DecorationSelectData> data = Data(); data && data->FurGroupView)
        data->FurGroupView->ChangeState(ZFurnitureGroupView::States::Select);
    const auto [lockAds, extraCost] = ShowAds(selectShowId);
    if (lockAds)
        TAUtil::TrackAdsBtn(SlotName(SlotType::FurnitureSelect));
    // This page tells that the style costs something extra. Which buttons appear is decided one by
    // one below, so a style with both an advert lock and an item price shows both.
    if (node->m_ctrl_show_cost)
        node->m_ctrl_show_cost->SetSelectedIndex(lockAds || extraCost ? 1 : 0);
    if (node->m_ButtonAD)
        node->m_ButtonAD->SetVisible(lockAds);
    if (node->m_extraCost) {
        node->m_extraCost->SetVisible(static_cast<bool>(extraCost));
        if (extraCost && node->m_extraCost->m_Nun)
            node->m_extraCost->m_Nun->SetText(std::to_string(extraCost->Num));
    }
}

// A style without a row leaves the room's view as it is instead of clearing the furniture.
void DecorationSelectView::UpdateFurnitureGroupView() {
    const Ref<Config::FurnitureConfig::Row> entry = Choice(_currentSelectShowId);
    const Ref<DecorationSelectData> data = Data();
    if (entry && data && data->FurGroupView)
        data->FurGroupView->UpdateDecoratedFurniture(entry);
}

void DecorationSelectView::OnClickConfirm(bool cost) {
    const Ref<DecorationSelectData> data = Data();
    // A choice is paid for once it is applied, after its coins have flown: a second tap while the window closes would
    // pay for it again.
    if (!data || !Choice(_currentSelectShowId) || isClosing())
        return;
    const auto [lockAds, extraCost] = ShowAds(_currentSelectShowId);
    // A style with neither lock nor item price goes straight to ConfirmStep. For a style with
    // both, the price button passes true and gets to the payment, while the advert button passes
    // false and goes on to the advert at the end.
    if (!lockAds || cost) {
        if (!extraCost || !cost) {
            ConfirmStep();
            return;
        }
        // Copied for the callback, so that the style unlocked is the one whose price was asked,
        // whatever is selected when the answer arrives.
        const int showId = _currentSelectShowId;
        // The receiver of this event checks and takes the items and answers through the callback.
        // An answer of false changes nothing, and the window stays open for another try.
        GetEventComp().Send(GameEvents::UserCheckAndCostItem::Create(static_cast<Common::ItemType>(extraCost->ItemId),
                                                                     extraCost->Num,
                                                                     {this,
                                                                      [this, showId](bool paid) {
                                                                          if (paid)
                                                                              UnlockAndConfirm(showId);
                                                                      }},
                                                                     extraCostSlot, true));
        return;
    }
    // Without an advert to show the advert manager says so, and the window stays as it is.
    if (!ZAdsManager::CheckCanPlayVideoAds(true, false))
        return;
    ZAdsManager::ShowRewardVideo(SlotType::FurnitureSelect, {this, [this] { UnlockAndConfirm(_currentSelectShowId); }},
                                 {}, false);
}

// The common end of a paid item price and a watched advert. The style is recorded in the group as
// unlocked before ConfirmStep runs, and the user's flag notes that an unlock took place since this
// window was registered.
void DecorationSelectView::UnlockAndConfirm(int selectShowId) {
    if (const Ref<ZUserData> user = ZGameRuntime::UserData())
        user->alreadyShowDecorationRewardsAd = true;
    if (const Ref<DecorationSelectData> current = Data(); current && current->FurGroupView)
        if (const Ref<ZFurnitureGroupData> group = current->FurGroupView->GetData())
            group->AddAdFinishedShowId(selectShowId);
    ConfirmStep();
}

void DecorationSelectView::ConfirmStep() {
    const Ref<DecorationSelectData> data = Data();
    const Ref<ZFurnitureGroupData> group = data && data->FurGroupView ? data->FurGroupView->GetData() : nullptr;
    const Ref<Config::FurnitureGroupConfig::Row> row = group ? group->entry() : nullptr;
    if (!group || !row)
        return;
    // Style numbers count from 1, the price lists of the row from 0.
    const int index = _currentSelectShowId - 1;
    const bool owned = group->hasOwnedSelectShowId(_currentSelectShowId);
    // A special style that the player does not own cannot be bought: a tip explains this, and the
    // window stays open for another choice.
    if (row->GetShowPriceTypeByIndex(index) == specialPriceType && !owned) {
        GetEventComp().Send(GameEvents::PromptShowTip::Create(
            ZLocalizationManager::Instance()->Translate("TID_CODE_FURNITURE_LOCKED")));
        return;
    }
    // A choice that the player cannot pay for is not placed: the home shows its not-enough notice, and the window
    // leaves as a cancel does, so the stored furniture comes back and the markers return.
    const int price = row->GetShowPriceNumByIndex(index);
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    const int64_t balance = !user                                                 ? 0
                            : row->GetShowPriceTypeByIndex(index) == gemPriceType ? user->GetGems()
                                                                                  : user->GetCoins();
    // An owned style and one without a price pass whatever the balance is. Otherwise the balance
    // must cover the price: 300 is enough for 300, 299 is not. Without user data the balance
    // counts as 0.
    const bool affordable = owned || price <= 0 || balance >= price;
    // Both rows are read before the event goes out, because applying the choice may change what
    // the group holds as placed, and the report at the end needs the former furniture.
    const Ref<Config::FurnitureConfig::Row> before = group->decoratedFurnitureEntry();
    const Ref<Config::FurnitureConfig::Row> chosen = Choice(_currentSelectShowId);
    // Set before the event and before Close, since receivers get this window and can ask it, and
    // OnClose acts on it.
    _confirm = affordable;
    // Sent with true even when the price cannot be met, so that the receiver can give its notice.
    // In that case Close leads to OnClose, which sends the same event with false, as _confirm is
    // not set.
    ZEventManager::Instance()->Send(GameEvents::FinishDecorationSelect::Create(
        true, data->FurGroupView, _currentSelectShowId, this, reward, letterId));
    if (!affordable) {
        Close();
        return;
    }
    data->FurGroupView->ChangeState(ZFurnitureGroupView::States::Confirm);
    GetEventComp().Send(GameEvents::IntroClickTarget::Create(confirmIntroSteps, false));
    Close();
    Json record = ChoiceRecord(chosen ? chosen->Id : 0);
    record["buliding_id_old"] = before ? before->Id : 0;
    TAUtil::Track("confirm_choose_building", record);
}

void DecorationSelectView::OnClose() {
    const Ref<DecorationSelectData> data = Data();
    // Covers each way of closing without a valid choice: the cover, the cancel button and a style
    // that is too dear. The group's view leaves its selected state here; after a confirmation
    // ConfirmStep has already moved it on.
    if (!_confirm && data) {
        GetEventComp().Send(GameEvents::FinishDecorationSelect::Create(false, data->FurGroupView, _currentSelectShowId,
                                                                       this, nullptr, 0));
        if (data->FurGroupView)
            data->FurGroupView->ChangeState(ZFurnitureGroupView::States::Normal);
    }
    // Sent after a confirmation as well, since the event from OnViewStarted has to be ended in
    // either case.
    GetEventComp().Send(GameEvents::MoveRoomDialogEvent::Create(nullptr));
}

// Progress is shown only for a first choice in a group of price type 0, and only when there is a
// room. InitProgress and DoProgressAnimation both ask this, so they agree on whether there is a
// bar to fill.
bool DecorationSelectView::ShowProgress() const {
    const Ref<DecorationSelectData> data = Data();
    const Ref<ZFurnitureGroupData> group = data && data->FurGroupView ? data->FurGroupView->GetData() : nullptr;
    const Ref<Config::FurnitureGroupConfig::Row> row = group ? group->entry() : nullptr;
    return data && data->FirstSet && row && row->PriceType == 0 && _currentRoomData;
}

// Puts the bar at its old value and sets its markers before the window appears; the filling waits
// for DoProgressAnimation. The reward and letter found here are kept for ConfirmStep, which sends
// them along with the choice.
void DecorationSelectView::InitProgress(bool firstSet) {
    if (!node)
        return;
    if (!firstSet || !ShowProgress()) {
        if (node->m_ctrl_show_progress)
            node->m_ctrl_show_progress->SetSelectedIndex(1);
        return;
    }
    progressBar = node->m_DecorationProgress;
    lastProgress = _currentRoomData->LastDecorateProgress();
    const float progress = _currentRoomData->DecorateProgress();
    roomRow = _currentRoomData->entry();
    ratios = roomRow ? roomRow->ProgressRewadsRatio : std::vector<float>();
    if (progressBar) {
        progressBar->SetMax(1);
        progressBar->SetValue(lastProgress);
    }
    // Looks from the top for the highest milestone that lies above the old progress and not above
    // the new one. With ratios 0.25, 0.5 and 1 and a step from 0.4 to 0.5 it is index 1, so the
    // reward and the letter with index 1 are taken.
    for (int i = static_cast<int>(ratios.size()) - 1; i >= 0; --i) {
        const float ratio = ratios.at(static_cast<size_t>(i));
        if (ratio <= progress && ratio > lastProgress) {
            // Each list has its own bounds check, as either may be shorter than the ratios. The
            // row itself cannot be null here: without it the ratios are empty and the loop does
            // not run.
            if (static_cast<size_t>(i) < roomRow->ProgressRewads.size())
                reward = roomRow->ProgressRewads.at(static_cast<size_t>(i));
            if (static_cast<size_t>(i) < roomRow->ProgressLetterId.size())
                letterId = roomRow->ProgressLetterId.at(static_cast<size_t>(i));
            break;
        }
    }
    // The milestone's reward arrives as a letter, kept from now on whether or not the choice is confirmed.
    if (reward) {
        Ref<Data::LetterData::Letter> letter;
        ZLiveSections::Current().letter->SendLetter(letterId, ZLetterData::SendReward, {reward}, letter);
    }
    // Checked only after the letter has been sent, so a design without a bar does not cost the
    // player the reward.
    if (!progressBar)
        return;
    const Vec2 bar = progressBar->Size();
    // Lines stand at the milestones except the last, gifts midway between neighbours. With ratios
    // 0.25, 0.5 and 1 on a bar 400 wide, the lines are at 100 and 200 and the gifts at 50, 150 and
    // 300.
    for (size_t i = 0; i < ratios.size(); ++i) {
        if (i + 1 < ratios.size())
            if (std::unique_ptr<Decoration::UI_CompLine> line = Decoration::UI_CompLine::CreateInstance()) {
                line->SetName("CompLine");
                line->SetPosition({ratios[i] * bar.x, bar.y * 0.5f});
                progressBar->AddChild(std::move(line));
            }
        if (std::unique_ptr<Decoration::UI_CompGift> gift = Decoration::UI_CompGift::CreateInstance()) {
            const float before = i == 0 ? 0 : ratios[i - 1];
            // LightGifts builds the same name to find the marker, so the two must change together.
            gift->SetName(giftName + std::to_string(i));
            gift->SetPosition({(ratios[i] + before) / 2 * bar.x, bar.y * 0.5f});
            // Uses the old progress, so that a gift reached by this choice lights up only after
            // the bar has filled.
            if (gift->m_ctrl_icon_state)
                gift->m_ctrl_icon_state->SetSelectedIndex(ratios[i] <= lastProgress ? 1 : 0);
            progressBar->AddChild(std::move(gift));
        }
    }
}

// Sets each gift by the given progress, so one that lies above it is turned off as well as those
// below turned on. A marker that is missing or of another class is passed over.
void DecorationSelectView::LightGifts(float progress) {
    if (!progressBar)
        return;
    for (size_t i = 0; i < ratios.size(); ++i)
        if (auto* gift = GiftMarker(*progressBar, giftName + std::to_string(i)))
            if (gift->m_ctrl_icon_state)
                gift->m_ctrl_icon_state->SetSelectedIndex(ratios[i] <= progress ? 1 : 0);
}

void DecorationSelectView::DoShowAnimation() {
    FPopupView::DoShowAnimation();
    if (!firstShowProgress && node && node->m_ctrl_show_progress)
        node->m_ctrl_show_progress->SetSelectedIndex(1);
}

// The bar starts to move only when the window has come to rest, so the player does not miss it
// during the show animation.
void DecorationSelectView::OnShowAnimComplete() {
    FPopupView::OnShowAnimComplete();
    firstShowProgress = false;
    DoProgressAnimation();
}

void DecorationSelectView::DoProgressAnimation() {
    if (!ShowProgress() || !progressBar || !_currentRoomData)
        return;
    const float progress = _currentRoomData->DecorateProgress();
    ProgressBar* bar = progressBar.Get();
    Tweens::Value(lastProgress, progress, progressSeconds, {bar, [bar](float value) { bar->SetValue(value); }})
        .SetEase(Ease::Linear)
        .SetTarget(bar)
        .OnComplete({this, [this, progress] {
                         // Runs when the bar is full: the gifts light up, and after a pause of 0.2
                         // seconds the bar plays its disappearance. With the 0.5 seconds of
                         // filling, this begins 0.7 seconds after the window has appeared.
                         LightGifts(progress);
                         BehaviourExt::Delay(*this, progressHideDelay,
                                             {this, [this] {
                                                  // The parts are checked again because they may have
                                                  // gone during the pause.
                                                  if (progressBar && node && node->m_DecorationProgress &&
                                                      node->m_DecorationProgress->m_disappear)
                                                      node->m_DecorationProgress->m_disappear->Play();
                                              }});
                     }});
}

// DecorationSelectMediator

Handle<PopupView> DecorationSelectMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

void DecorationSelectMediator::Inject(Injector&) {
    view = GetView().As<DecorationSelectView>();
}

// Init runs here, when the view has been created and bound to its component, and not in the view
// itself. The user's flag is cleared for each window, so that it is set again only by an unlock
// made in this one.
void DecorationSelectMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    if (view)
        view->Init();
    if (const Ref<ZUserData> user = ZGameRuntime::UserData())
        user->alreadyShowDecorationRewardsAd = false;
}

// Counts from 1, as the style numbers do; the matching list item is one lower.
int DecorationSelectView::CurrentSelectShowId() const {
    return _currentSelectShowId;
}

// Stays false for a style that could not be paid for, even though the event was sent with true for
// it.
bool DecorationSelectView::Confirmed() const {
    return _confirm;
}

// Null unless InitProgress found a milestone with a reward.
auto DecorationSelectView::Reward() const -> const Ref<Common::Item>& {
    return reward;
}

int DecorationSelectView::LetterId() const {
    return letterId;
}

auto DecorationSelectMediator::GetPopupType() const -> PopupType {
    return PopupType::Decoration_Select;
}
