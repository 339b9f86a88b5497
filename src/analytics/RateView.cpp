/*
 * Runs the rating popup and the feedback popup that can follow it. For the rating window,
 * OnCreated finds the designed panel and sets the texts, then RateMediator calls Init, which wires
 * the stars and buttons. A star click only updates starNum; StarConfirm stores the number and
 * picks the next step from it. The feedback window needs no such second step and wires its buttons
 * as soon as it is created.
 */
#include "analytics/RateView.h"

#include "analytics/ZPlatformUtils.h"
#include "analytics/ZRatingLogic.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/ZEventManager.h"
#include "events/Sharing.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "platform/scene/Description.h"
#include "platform/widgets/Controller.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Transition.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Game.h"
#include "tables/Table.h"
#include "toolkit/utils/StoreUrlUtility.h"
#include "ui/localization/ZLocalizationManager.h"
#include "uibindings/Rategame.h"

REGISTER_COMPONENT(RateView);
REGISTER_COMPONENT(FeedBackView);

void RateView::OnCreated() {
    FPopupView::OnCreated();
    _node = uiNode ? uiNode->As<Rategame::UI_rate>() : nullptr;
    // _node stays null from here on, and the methods that touch the panel test it first, so a
    // wrong panel gives a window without texts or handlers instead of a crash.
    if (!_node) {
        Log::Error("The rating window needs the designed rating window as its panel.");
        return;
    }
    InitView();
}

void RateView::InitView() {
    if (!_node)
        return;
    _node->m_title->SetText(LocalizationUtil::Translate("TID_RATE_TITLE"));
    _node->m_confirm_button->SetTitle(LocalizationUtil::Translate("TID_RATE_BTN"));
    // Both confirm buttons carry the same text, but only m_confirm_button gets a click handler in
    // Init.
    _node->m_confirm_button_gray->SetTitle(LocalizationUtil::Translate("TID_RATE_BTN"));
}

void RateView::Init() {
    if (!_node)
        return;
    // The lists must be filled before the loop below, and OnClickStar reads _yellowList again
    // later to play the animations.
    _yellowList = {_node->m_yellow_star1, _node->m_yellow_star2, _node->m_yellow_star3, _node->m_yellow_star4,
                   _node->m_yellow_star5};
    _redList = {_node->m_red_star_0, _node->m_red_star_1, _node->m_red_star_2, _node->m_red_star_3,
                _node->m_red_star_4};
    // A yellow and a red star at the same index report the same number, one above the index: i = 2
    // gives OnClickStar(3). The handlers copy i, since the loop variable is gone when a click
    // comes.
    for (int32_t i = 0; i < 5; ++i) {
        SetOnClick(_yellowList[static_cast<size_t>(i)].Get(), {this, [this, i] { OnClickStar(i + 1); }});
        SetOnClick(_redList[static_cast<size_t>(i)].Get(), {this, [this, i] { OnClickStar(i + 1); }});
    }
    SetOnClick(_node->m_close_button.Get(), {this, [this] { Close(); }});
    SetOnClick(_node->m_confirm_button.Get(), {this, [this] { StarConfirm(); }});
    _node->m_gray_button_conttroler->SetSelectedIndex(1);
}

void RateView::OnClickStar(int32_t num) {
    if (_node)
        _node->m_yellow_star->SetSelectedIndex(num);
    // With num = 3 the stars at 0, 1 and 2 play. The second bound keeps the index inside the
    // five-element list.
    for (int32_t i = 0; i < num && i < 5; ++i)
        if (const auto& star = _yellowList[static_cast<size_t>(i)]; star && star->m_appear)
            star->m_appear->Play();
    starNum = num;
}

void RateView::StarConfirm() {
    if (starNum < 0)
        return;
    Close();
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    // Without a loaded player the prefix is empty and the number is stored under "_rate" alone.
    const std::string player = userData && userData->GetData() ? userData->GetUserId() : std::string();
    Service<Settings>().SetInt(player + "_rate", starNum);
    if (starNum == 5) {
        ZPlatformUtils::Instance()->RateApp(StoreUrlUtility::Settings().packName);
        if (const Handle<ZEventManager> manager = ZEventManager::Instance())
            manager->Send(GameEvents::DontRateIt::Create());
    } else {
        RequestPopup(MakeRef<ShowPopupData>(PopupType::FeedBack, std::any{}, PopupPriorityType::Critical,
                                            PopupAction::Tail, false, GameState::All));
    }
    // Set after either branch, so a low rating marks the player as having rated too.
    if (userData && userData->GetData())
        userData->SetHasRated(true);
}

Handle<PopupView> RateMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

void RateMediator::Inject(Injector& inject) {
    View = GetView().As<RateView>();
}

void RateMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    // Relies on Inject having set View; with a null View no handler is attached.
    if (View)
        View->Init();
}

void FeedBackView::OnCreated() {
    FPopupView::OnCreated();
    _node = uiNode ? uiNode->As<Rategame::UI_feedback>() : nullptr;
    if (!_node) {
        Log::Error("The feedback window needs the designed feedback window as its panel.");
        return;
    }
    _node->m_title->SetText(LocalizationUtil::Translate("TID_FACEBOOKMIAN_TITLE"));
    _node->m_text->SetText(LocalizationUtil::Translate("TID_FACEBOOKMIAN_TIP"));
    _node->m_contect_button->SetTitle(LocalizationUtil::Translate("TID_FEEDBACK_BUTTON"));
    SetOnClick(_node->m_contect_button.Get(), {this, [this] { OnContact(); }});
    SetOnClick(_node->m_close_button.Get(), {this, [this] { Close(); }});
}

void FeedBackView::OnContact() {
    // The address comes from the row with id 1. Without that row an empty address is passed, and
    // the window still closes.
    const Ref<Config::GameConfig::Row> config = Config::Table<Config::GameConfig>::FindBy_Id(1);
    ZPlatformUtils::Instance()->SendEmail(LocalizationUtil::Translate("TID_FEEDBACK_TITLE"),
                                          LocalizationUtil::Translate("TID_FEEDBACK_CONTENT"),
                                          config ? config->FeedBackEmail : std::string());
    Close();
}

Handle<PopupView> FeedBackMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

void FeedBackMediator::Inject(Injector& inject) {
    View = GetView().As<FeedBackView>();
}

auto RateMediator::GetPopupType() const -> PopupType {
    return PopupType::RateUs;
}

auto FeedBackMediator::GetPopupType() const -> PopupType {
    return PopupType::FeedBack;
}
