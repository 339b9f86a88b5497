/*
 * Offers the like of the game's page and pays for it. The view fills in translated texts and turns
 * its buttons into signals, which the mediator listens to between OnRegister and OnRemove. A tap
 * on the like button opens the address from the game config and starts a delay; RewardLike then
 * closes the window, marks the like in the user data and dispatches the award popup. View must be
 * set in Inject before OnRegister runs, since the listeners are added only when a view is there.
 */
#include "home/windows/facebook/FacebookView.h"

#include "analytics/TAUtil.h"
#include "analytics/ZPlatformUtils.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/scene/GameObjectUtils.h"
#include "platform/base/Log.h"
#include "platform/inject/Binder.h"
#include "platform/scene/Description.h"
#include "platform/widgets/Controls.h"
#include "playerdata/ZUserData.h"
#include "schema/records/Common.h"
#include "schema/serializer/Message.h"
#include "schema/tables/Game.h"
#include "store/AwardView.h"
#include "tables/Table.h"
#include "ui/localization/ZLocalizationManager.h"
#include "uibindings/Facebook.h"

REGISTER_COMPONENT(FacebookView);

namespace {

constexpr int32_t gameConfigId = 1;
constexpr const char* subscribeEvent = "fb_subscribe_reward";

// Null both when the config row is absent and when it has no link, so callers test one pointer. It
// is looked up on the tap and again after the delay.
Ref<Common::FacebookLink> PageLink() {
    const Ref<Config::GameConfig::Row> config = Config::Table<Config::GameConfig>::FindBy_Id(gameConfigId);
    return config ? config->fbLink : nullptr;
}

// Counts as not liked while the user data or its base section is absent. A tap then still opens
// the page, but RewardLike stops at the same objects and pays nothing.
bool AlreadyLiked() {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    return userData && userData->GetData() && userData->GetData()->userBase &&
           userData->GetData()->userBase->facebookLike;
}

// Null items are skipped. Starting from an explicit array makes an empty award list come out as an
// empty array rather than null.
Json AwardsJson(const std::vector<Ref<Common::Item>>& awards) {
    Json list = Json::array();
    for (const Ref<Common::Item>& item : awards)
        if (item)
            list.push_back(ToJson(*item));
    return list;
}

} // namespace

// FacebookView

void FacebookView::OnCreated() {
    FPopupView::OnCreated();
    // Without the designed panel node stays null and no button is wired.
    node = uiNode ? uiNode->As<Facebook::UI_FacebookMian>() : nullptr;
    if (!node) {
        Log::Error("The social page window needs the designed page window as its panel.");
        return;
    }
    node->m_title->SetText(LocalizationUtil::Translate("TID_FB_TITLE"));
    node->m_text->SetText(LocalizationUtil::Translate("TID_FB_TIP1"));
    node->m_txt->SetText(LocalizationUtil::Translate("TID_FB_TIP2"));
    node->m_FirstHand->SetText(LocalizationUtil::Translate("TID_FB_TIP3"));
    node->m_MoreRewards->SetText(LocalizationUtil::Translate("TID_FB_TIP4"));
    node->m_LATER->SetTitle(LocalizationUtil::Translate("TID_FB_LATERBUTTON"));
    node->m_Facebook->SetTitle(LocalizationUtil::Translate("TID_FB_LIKEBUTTON"));
    SetOnClick(node->m_LATER.Get(), {this, [this] { CloseBtnClicked.Dispatch(); }});
    SetOnClick(node->m_Facebook.Get(), {this, [this] { LinkBtnClicked.Dispatch(); }});
    SetOnClick(node->m_close.Get(), {this, [this] { CloseBtnClicked.Dispatch(); }});
}

// FacebookMediator

Handle<PopupView> FacebookMediator::MediatedBasePopupView() const {
    return View.As<PopupView>();
}

void FacebookMediator::Inject(Injector& inject) {
    View = GetView().As<FacebookView>();
    inject(showPopupSignal);
}

void FacebookMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    if (!View)
        return;
    View->CloseBtnClicked.AddListener({this, &FacebookMediator::CloseView});
    View->LinkBtnClicked.AddListener({this, &FacebookMediator::LinkFaceBook});
}

void FacebookMediator::OnRemove() {
    BasePopupMediator::OnRemove();
    if (!View)
        return;
    // Each pair must match the one given in OnRegister, so a handler added there needs its
    // counterpart here.
    View->CloseBtnClicked.RemoveListener({this, &FacebookMediator::CloseView});
    View->LinkBtnClicked.RemoveListener({this, &FacebookMediator::LinkFaceBook});
}

// The two guards cover different times: _linkPending the delay, when facebookLike is still false,
// and AlreadyLiked later openings of the window. With taps at 0 and 0.4 seconds, the second
// returns at once and a single RewardLike runs at 1 second.
void FacebookMediator::LinkFaceBook() {
    // Each tap used to queue its own award; the like is paid once.
    if (_linkPending || AlreadyLiked())
        return;
    const Ref<Common::FacebookLink> link = PageLink();
    if (!link) {
        Log::Error("The game config has no page link; the window only closes.");
        return CloseView();
    }
    // Set only after the link is found, and not cleared afterwards, so one mediator starts at most
    // one reward.
    _linkPending = true;
    ZPlatformUtils::Instance()->OpenURL(link->url);
    BehaviourExt::Delay(*this, LinkRewardDelay, {this, &FacebookMediator::RewardLike});
}

void FacebookMediator::RewardLike() {
    // Closing comes before the checks, so the window goes away even when the reward cannot be
    // given.
    CloseView();
    const Ref<Common::FacebookLink> link = PageLink();
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    if (!link || !userData || !userData->GetData() || !userData->GetData()->userBase)
        return;
    userData->GetData()->userBase->facebookLike = true;
    userData->NotifyDataChange(userData->GetData()->userBase);
    TAUtil::Track(subscribeEvent, {{"reward_details", AwardsJson(link->awards).dump()}});
    // The items travel inside the popup request; this method does not add them to the user data
    // itself.
    if (showPopupSignal)
        showPopupSignal->Dispatch(
            MakeRef<ShowPopupData>(PopupType::Award, AwardContext(link->awards, SlotType::FacebookLink),
                                   PopupPriorityType::Critical, PopupAction::Head, false, GameState::All));
}

void FacebookMediator::CloseView() {
    if (View)
        View->Close();
}

PopupType FacebookMediator::GetPopupType() const {
    return PopupType::FaceBook;
}

bool FacebookMediator::IsLinkPending() const {
    return _linkPending;
}
