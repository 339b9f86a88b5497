/*
 * Runs four windows that offer energy, furniture or boosters for a reward video, some of them also
 * for gems or with a way into a level. In each one the view turns button clicks into signals, and
 * its mediator answers them, writes the texts at every showing and closes the window. The popup's
 * PopupData object stands for one showing: the mediator holds it in _asking while an advert is
 * awaited, and an answer counts only while that same object is current. Rewards go out as events
 * or as changes to the player's data. The free booster adds a countdown, and a cool-down that
 * depends on whether the offer was taken.
 */
#include "store/AdvertOfferViews.h"

#include "analytics/TAUtil.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/ZEventManager.h"
#include "events/Home.h"
#include "events/PlayerData.h"
#include "events/Tile.h"
#include "home/ZFurnitureGroupData.h"
#include "home/ZRoomData.h"
#include "home/room/ZFurnitureGroupView.h"
#include "platform/scene/Description.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Visuals.h"
#include "playerdata/ZEnergyData.h"
#include "playerdata/ZM3UserData.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Game.h"
#include "schema/tables/Home.h"
#include "store/ZAdsManager.h"
#include "tables/Table.h"
#include "ui/localization/ZLocalizationManager.h"
#include "uibindings/Decoration.h"
#include "uibindings/Main.h"
#include "uibindings/Match3.h"

#include <fmt/format.h>

REGISTER_COMPONENT(ADEnegyView);
REGISTER_COMPONENT(ADBuyFurnitureView);
REGISTER_COMPONENT(FreeBoosterView);
REGISTER_COMPONENT(AdFurnitrueFirstShowView);

namespace {

std::string Text(const std::string& key) {
    return LocalizationUtil::Translate(key);
}

// Takes the event by value so that it can be moved into the manager. Without an event manager the
// event is dropped silently, so callers must not count on a reaction.
void Send(auto event) {
    if (const Handle<ZEventManager> events = ZEventManager::Instance())
        events->Send(std::move(event));
}

// Gives 0 when there is no user data, and TilePrepare is then sent with level 0.
int32_t PlayerLevel() {
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    return player ? player->GetLevel() : 0;
}

// The energy one level asks for.
int32_t EnterLife() {
    // Reads row 1 of the settings table. If it is missing, a level counts as costing 1 energy, so
    // a watched advert still gives something.
    const Ref<Config::GameConfig::Row> config = Config::Table<Config::GameConfig>::FindBy_Id(1);
    return config ? config->EnterLife : 1;
}

} // namespace

// ADEnegyView

void ADEnegyView::OnCreated() {
    FPopupView::OnCreated();
    // The node stays null when the window has no UI or a UI of another type. No button is wired
    // then, and the mediator skips its texts.
    node = uiNode ? uiNode->As<Main::UI_FailAdvertising>() : nullptr;
    if (!node)
        return;
    SetOnClick(node->m_REFILL.Get(), {this, [this] { watchClicked.Dispatch(); }});
    SetOnClick(node->m_AdClose.Get(), {this, [this] { closeClicked.Dispatch(); }});
}

Handle<PopupView> ADEnegyMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

void ADEnegyMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    const Handle<ADEnegyView> view = GetView().As<ADEnegyView>();
    view->watchClicked.AddListener({this, &ADEnegyMediator::Watch});
    view->closeClicked.AddListener({this, [this] { MediatedBasePopupView()->Close(); }});
}

void ADEnegyMediator::OnPopupShown(Handle<PopupView> source) {
    BasePopupMediator::OnPopupShown(source);
    // Forgets an advert asked for in an earlier showing. Its late answer then no longer matches
    // _asking, so it can neither reward nor close this showing.
    _asking = nullptr;
    if (const auto* node = GetView().As<ADEnegyView>()->node.Get()) {
        node->m_TIPS->SetText(Text("TID_FAILADVERTISING_TITLE"));
        node->m_text->SetText(Text("TID_FAILADVERTISING_TEXT"));
        node->m_REFILL->SetTitle(Text("TID_FAILADVERTISING_BUTTON"));
    }
}

void ADEnegyMediator::Watch() {
    const Handle<PopupView> view = MediatedBasePopupView();
    // A second click while an advert is awaited ends here. PopupData is needed too, because it is
    // what the answer is later checked against.
    if (_asking || !view || !view->PopupData)
        return;
    // _asking is set before the advert is requested, so that an answer arriving during the call
    // itself already finds it. The callbacks carry their own copy of the request to compare with.
    const Ref<ShowPopupData> request = _asking = view->PopupData;
    ZAdsManager::ShowRewardVideo(SlotType::EnegyRecover, {this, [this, request] { OnWatched(request); }},
                                 {this, [this, request] {
                                      // Releases the button for another try after a failure. The
                                      // comparison keeps a late failure from an earlier showing
                                      // from clearing the request of a newer one.
                                      if (_asking == request)
                                          _asking = nullptr;
                                  }});
}

void ADEnegyMediator::OnWatched(Ref<ShowPopupData> request) {
    const Handle<PopupView> view = MediatedBasePopupView();
    // Both tests matter: _asking shows that the answer is still awaited, and PopupData that the
    // window still displays the showing that asked. For example, if showing A asked and the window
    // now displays B, A's answer ends here without a reward.
    if (_asking != request || !view || view->PopupData != request)
        return;
    // Cleared before the reward, so a repeated success call for the same advert fails the test
    // above and gives nothing more.
    _asking = nullptr;
    // The energy is added before TilePrepare is sent, so the cost of the level is already covered
    // when that event is handled. EnterLife() ties the gift to the configured cost: if a level
    // costs 5, the advert gives 5.
    if (const Ref<ZUserData> player = ZGameRuntime::UserData(); player && player->ZEnergyData)
        player->ZEnergyData->IncreaseEnergy(EnterLife(), false);
    view->Close();
    Send(GameEvents::Tile::TilePrepare::Create(PlayerLevel()));
}

// ADBuyFurnitureView

void ADBuyFurnitureView::OnCreated() {
    FPopupView::OnCreated();
    node = uiNode ? uiNode->As<Decoration::UI_ADbuy>() : nullptr;
    if (!node)
        return;
    SetOnClick(node->m_ad.Get(), {this, [this] { watchClicked.Dispatch(); }});
    SetOnClick(node->m_Level.Get(), {this, [this] { playClicked.Dispatch(); }});
    SetOnClick(node->m_Close.Get(), {this, [this] { closeClicked.Dispatch(); }});
}

Handle<PopupView> ADBuyFurnitureMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

// Finds the furniture group that the opener put into the popup's Context. The pointer form of
// any_cast gives null instead of throwing when Context is empty or holds another type, and the
// result is then an empty handle. Context must hold exactly a Handle<ZFurnitureGroupView> to be
// recognised.
Handle<ZFurnitureGroupView> ADBuyFurnitureMediator::Group() const {
    const Handle<PopupView> view = MediatedBasePopupView();
    const auto* group = view ? std::any_cast<Handle<ZFurnitureGroupView>>(&view->Context) : nullptr;
    return group ? *group : Handle<ZFurnitureGroupView>();
}

void ADBuyFurnitureMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    const Handle<ADBuyFurnitureView> view = GetView().As<ADBuyFurnitureView>();
    view->watchClicked.AddListener({this, &ADBuyFurnitureMediator::Watch});
    view->playClicked.AddListener({this, &ADBuyFurnitureMediator::Play});
    view->closeClicked.AddListener({this, [this] { MediatedBasePopupView()->Close(); }});
}

void ADBuyFurnitureMediator::OnPopupShown(Handle<PopupView> source) {
    BasePopupMediator::OnPopupShown(source);
    _asking = nullptr;
    // Coin groups are short of coins; every other kind is paid with gems.
    const Handle<ZFurnitureGroupView> group = Group();
    const Ref<Config::FurnitureGroupConfig::Row> row = group ? group->GetRow() : nullptr;
    // The suffix picks the text keys: PriceType 0 gives TID_ADBUYFURNITURE_TITLE, any other value
    // TID_ADBUYFURNITURE_TITLE_GEMS. Without a row the coin texts are used.
    const std::string currency = !row || row->PriceType == 0 ? "" : "_GEMS";
    if (const auto* node = GetView().As<ADBuyFurnitureView>()->node.Get()) {
        node->m_title->SetText(Text("TID_ADBUYFURNITURE_TITLE" + currency));
        node->m_txt->SetText(Text("TID_ADBUYFURNITURE_TEXT" + currency));
        node->m_Level->SetTitle(Text("TID_ADBUYFURNITURE_PLAY"));
        node->m_ad->SetTitle(Text("TID_ADBUYFURNITURE_WATCH"));
    }
}

void ADBuyFurnitureMediator::Watch() {
    const Handle<PopupView> view = MediatedBasePopupView();
    const Handle<ZFurnitureGroupView> group = Group();
    // Without a group there is nothing the advert could pay for, so no video is started.
    if (_asking || !view || !view->PopupData || !group)
        return;
    const Ref<ShowPopupData> request = _asking = view->PopupData;
    // The group is captured at the click and handed to OnWatched, so the reward goes to the group
    // the player chose and does not depend on Context being read again after the video.
    ZAdsManager::ShowRewardVideo(SlotType::FurnitureReward,
                                 {this, [this, request, group] { OnWatched(request, group); }},
                                 {this, [this, request] {
                                      if (_asking == request)
                                          _asking = nullptr;
                                  }});
}

// Turns a finished video into the purchase. The same checks as in ADEnegyMediator::OnWatched limit
// it to one purchase for the showing that asked.
void ADBuyFurnitureMediator::OnWatched(Ref<ShowPopupData> request, Handle<ZFurnitureGroupView> group) {
    const Handle<PopupView> view = MediatedBasePopupView();
    if (_asking != request || !view || view->PopupData != request)
        return;
    _asking = nullptr;
    const Ref<ZFurnitureGroupData> data = group ? group->GetData() : nullptr;
    // Missing group or room data is reported as id 0 and does not hold back the reward.
    TAUtil::Track("furniture_gain", Json{{"floor_id", data && data->roomData() ? data->roomData()->id() : 0},
                                         {"slot_id", data ? data->id() : 0},
                                         {"reward_type", "ads_day_free_furniture"}});
    // The same name reads the count without an argument and stores it with one, so this raises it
    // by one: after 2 purchases by advert it becomes 3.
    if (const Ref<ZUserData> player = ZGameRuntime::UserData())
        player->CurrentAdFurnitrueBuyNumber(player->CurrentAdFurnitrueBuyNumber() + 1);
    // The event carries the group itself, so its receiver does not need this window, which closes
    // right after.
    Send(GameEvents::AdsBuyFurnitureGroup::Create(true, group));
    view->Close();
}

// Leads to a level instead of an advert. The window is closed before TilePrepare is sent, the same
// order as in ADEnegyMediator::OnWatched, and no energy is given here.
void ADBuyFurnitureMediator::Play() {
    MediatedBasePopupView()->Close();
    Send(GameEvents::Tile::TilePrepare::Create(PlayerLevel()));
}

// AdFurnitrueFirstShowView

void AdFurnitrueFirstShowView::OnCreated() {
    FPopupView::OnCreated();
    node = uiNode ? uiNode->As<Decoration::UI_ADDfurniture>() : nullptr;
    if (!node)
        return;
    SetOnClick(node->m_AD.Get(), {this, [this] { watchClicked.Dispatch(); }});
    SetOnClick(node->m_diamond.Get(), {this, [this] { buyClicked.Dispatch(); }});
    SetOnClick(node->m_Close.Get(), {this, [this] { closeClicked.Dispatch(); }});
}

Handle<PopupView> AdFurnitrueFirstShowMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

Handle<ZFurnitureGroupView> AdFurnitrueFirstShowMediator::Group() const {
    const Handle<PopupView> view = MediatedBasePopupView();
    const auto* group = view ? std::any_cast<Handle<ZFurnitureGroupView>>(&view->Context) : nullptr;
    return group ? *group : Handle<ZFurnitureGroupView>();
}

void AdFurnitrueFirstShowMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    const Handle<AdFurnitrueFirstShowView> view = GetView().As<AdFurnitrueFirstShowView>();
    view->watchClicked.AddListener({this, &AdFurnitrueFirstShowMediator::Watch});
    view->buyClicked.AddListener({this, &AdFurnitrueFirstShowMediator::Buy});
    view->closeClicked.AddListener({this, [this] { MediatedBasePopupView()->Close(); }});
}

void AdFurnitrueFirstShowMediator::OnPopupShown(Handle<PopupView> source) {
    BasePopupMediator::OnPopupShown(source);
    _asking = nullptr;
    const Handle<ZFurnitureGroupView> group = Group();
    const Ref<Config::FurnitureGroupConfig::Row> row = group ? group->GetRow() : nullptr;
    if (const auto* node = GetView().As<AdFurnitrueFirstShowView>()->node.Get()) {
        node->m_title->SetText(Text("TID_ADFURNITURE_FIRST_TITLE"));
        node->m_txt->SetText(Text("TID_ADFURNITURE_FIRST_TEXT"));
        node->m_txt2->SetText(Text("TID_ADFURNITURE_FIRST_CHOICE"));
        node->m_diamond->m_BUY->SetText(Text("TID_ADFURNITURE_FIRST_BUY"));
        // A group without a row shows a price of 0, but Buy() refuses to go on without a row, so
        // that 0 can never be charged.
        node->m_diamond->m_Num->SetText(std::to_string(row ? row->PriceNum : 0));
        node->m_AD->SetTitle(Text("TID_ADBUYFURNITURE_WATCH"));
    }
}

void AdFurnitrueFirstShowMediator::Watch() {
    const Handle<PopupView> view = MediatedBasePopupView();
    // Group() is only checked for being there. Paid() reads it again once the answer has come.
    if (_asking || !view || !view->PopupData || !Group())
        return;
    const Ref<ShowPopupData> request = _asking = view->PopupData;
    ZAdsManager::ShowRewardVideo(SlotType::FurnitureReward, {this, [this, request] { Paid(request); }},
                                 {this, [this, request] {
                                      if (_asking == request)
                                          _asking = nullptr;
                                  }});
}

// Pays with gems, using the same _asking as Watch(). While a payment is pending no advert can be
// started, and while an advert is pending no payment can, so one showing is not paid for twice.
void AdFurnitrueFirstShowMediator::Buy() {
    const Handle<PopupView> view = MediatedBasePopupView();
    const Handle<ZFurnitureGroupView> group = Group();
    const Ref<Config::FurnitureGroupConfig::Row> row = group ? group->GetRow() : nullptr;
    if (_asking || !view || !view->PopupData || !row)
        return;
    const Ref<ShowPopupData> request = _asking = view->PopupData;
    // The price comes from the same PriceNum that OnPopupShown wrote on the button, so the player
    // is charged what the window displays.
    Send(GameEvents::UserCheckAndCostItem::Create(Common::ItemType::gem, row->PriceNum,
                                                  {this,
                                                   [this, request](bool paid) {
                                                       // A refused payment frees _asking, so the player may
                                                       // try again or choose the advert. A successful one
                                                       // leaves it set, because Paid() needs it to
                                                       // recognise the request.
                                                       if (paid)
                                                           Paid(request);
                                                       else if (_asking == request)
                                                           _asking = nullptr;
                                                   }},
                                                  "furniture_group", true));
}

// Both ways of paying end here, and the event does not say which one was used. Unlike
// ADBuyFurnitureMediator::OnWatched, this path neither raises the player's advert purchase count
// nor tracks a furniture gain.
void AdFurnitrueFirstShowMediator::Paid(Ref<ShowPopupData> request) {
    const Handle<PopupView> view = MediatedBasePopupView();
    if (_asking != request || !view || view->PopupData != request)
        return;
    _asking = nullptr;
    // Group() reads the Context of the view, so it is called before the window closes.
    Send(GameEvents::AdsBuyFurnitureGroup::Create(true, Group()));
    view->Close();
}

// FreeBoosterView

void FreeBoosterView::OnCreated() {
    FPopupView::OnCreated();
    node = uiNode ? uiNode->As<Match3::UI_Match3FreeProp>() : nullptr;
    if (!node)
        return;
    SetOnClick(node->m_Collect.Get(), {this, [this] { watchClicked.Dispatch(); }});
    SetOnClick(node->m_NO.Get(), {this, [this] { buyClicked.Dispatch(); }});
    SetOnClick(node->m_Close.Get(), {this, [this] { closeClicked.Dispatch(); }});
}

Handle<PopupView> FreeBoosterMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

void FreeBoosterMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    const Handle<FreeBoosterView> view = GetView().As<FreeBoosterView>();
    view->watchClicked.AddListener({this, &FreeBoosterMediator::Watch});
    view->buyClicked.AddListener({this, &FreeBoosterMediator::Buy});
    view->closeClicked.AddListener({this, [this] { MediatedBasePopupView()->Close(); }});
    // The cool-down hangs on the closing itself and not on the close button, so it also applies
    // when the countdown shuts the window.
    view->RegisterOnClose({this, &FreeBoosterMediator::OnClosed});
}

// Starts a showing afresh. All the state is reset before the first Tick(), which already acts on
// it. Without booster data the time left is 0, and that first Tick() closes the window again.
void FreeBoosterMediator::OnPopupShown(Handle<PopupView> source) {
    BasePopupMediator::OnPopupShown(source);
    // _open marks the showing as live until OnClosed clears it. Callbacks compare their request
    // with it to learn whether their showing is still there.
    _open = source ? source->PopupData : nullptr;
    _asking = nullptr;
    _collected = false;
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    ZM3UserData* m3 = player ? player->m3UserData.get() : nullptr;
    _secondsLeft = m3 ? m3->FreeBoosterCloseTime() : 0;
    if (const auto* node = GetView().As<FreeBoosterView>()->node.Get()) {
        // The count is written twice, to the number and to its shadow, and the two must stay
        // equal.
        const std::string count = "x" + std::to_string(m3 ? m3->FreeBoosterMaxCount() : 0);
        node->m_title->SetText(Text("TID_FREEBOOSTER_TITLE"));
        node->m_txt->SetText(Text("TID_FREEBOOSTER_TEXT"));
        node->m_num->SetText(count);
        node->m_numshadow->SetText(count);
        node->m_text->SetText(Text("TID_FREEBOOSTER_ENDS"));
        node->m_Collect->SetTitle(Text("TID_FREEBOOSTER_WATCH"));
        node->m_NO->SetTitle(LocalizationUtil::Translate("TID_FREEBOOSTER_BUY", m3 ? m3->FreeBoosterPrice() : 0));
    }
    // Shows the starting time at once instead of leaving the field unset for the first second.
    Tick();
    _countDown = GetView()->Repeat(1.0f, [this] {
        // The countdown goes on while an advert is awaited and may drop below 0. Tick() therefore
        // clamps the displayed value and tests for <= 0 rather than for exactly 0.
        --_secondsLeft;
        Tick();
    });
}

// Writes the time left and closes an expired offer. 125 seconds read as 02:05, and -3 as 00:00.
// Minutes do not roll over into hours, so 3600 seconds read as 60:00.
void FreeBoosterMediator::Tick() {
    if (const auto* node = GetView().As<FreeBoosterView>()->node.Get())
        node->m_time->SetText(
            fmt::format("{:02}:{:02}", std::max(0, _secondsLeft) / 60, std::max(0, _secondsLeft) % 60));
    // The offer runs out unless an advert for it is on the way.
    if (_secondsLeft <= 0 && !_asking && _open)
        MediatedBasePopupView()->Close();
}

void FreeBoosterMediator::Watch() {
    // _collected blocks a second video between taking the boosters and the end of the showing.
    if (_asking || !_open || _collected)
        return;
    // From here on _asking also holds the window open past its deadline, because Tick() does not
    // close while it is set.
    const Ref<ShowPopupData> request = _asking = _open;
    ZAdsManager::ShowRewardVideo(SlotType::FreeBooster,
                                 {this,
                                  [this, request] {
                                      // Here the request is compared with _open, which OnClosed
                                      // empties, so an answer after closing grants nothing.
                                      if (_asking != request || _open != request)
                                          return;
                                      _asking = nullptr;
                                      Collect("ads");
                                  }},
                                 {this, [this, request] {
                                      if (_asking != request)
                                          return;
                                      _asking = nullptr;
                                      // The deadline may have passed during the failed advert.
                                      // With _asking cleared, this Tick() closes an expired offer
                                      // at once instead of up to a second later.
                                      Tick();
                                  }});
}

void FreeBoosterMediator::Buy() {
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    if (_asking || !_open || _collected || !player || !player->m3UserData)
        return;
    const Ref<ShowPopupData> request = _open;
    Send(GameEvents::UserCheckAndCostItem::Create(Common::ItemType::gem, player->m3UserData->FreeBoosterPrice(),
                                                  {this,
                                                   [this, request](bool paid) {
                                                       if (paid && _open == request)
                                                           Collect("gem");
                                                   }},
                                                  "free_booster", true));
}

// Last step of both ways to take the offer, with slot "ads" or "gem". _collected lets it through
// once per showing, whichever answer comes first.
void FreeBoosterMediator::Collect(const std::string& slot) {
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    if (_collected || !player || !player->m3UserData)
        return;
    // Must be set before Close(): OnClosed reads it, and would otherwise apply the cool-down of a
    // refused offer on top of the one started here.
    _collected = true;
    ZM3UserData& m3 = *player->m3UserData;
    m3.FreeBoosterNormalCD(true);
    m3.AddFreeBooster(slot);
    // The effect gets the same FreeBoosterMaxCount() that the window displayed as its "x" number.
    Send(GameEvents::OnEventShowAddPropFreeEff::Create(m3.FreeBoosterMaxCount()));
    MediatedBasePopupView()->Close();
}

void FreeBoosterMediator::OnClosed() {
    // The timer handle is dropped before the early return, so it goes even if no showing is marked
    // open.
    _countDown = {};
    if (!_open)
        return;
    // Emptying _open makes a second close call return above, so the cool-down for an untaken offer
    // is set once per showing.
    _open = nullptr;
    // Closed or run out without taking it: the longer wait before the next offer.
    if (!_collected)
        if (const Ref<ZUserData> player = ZGameRuntime::UserData(); player && player->m3UserData)
            player->m3UserData->FreeBoosterNormalCD(false);
}

PopupType ADEnegyMediator::GetPopupType() const {
    return PopupType::ADEnegy;
}

PopupType ADBuyFurnitureMediator::GetPopupType() const {
    return PopupType::ADBuyFurnitrue;
}

PopupType AdFurnitrueFirstShowMediator::GetPopupType() const {
    return PopupType::ADFornitrueFirstShow;
}

PopupType FreeBoosterMediator::GetPopupType() const {
    return PopupType::FreeBooster;
}
