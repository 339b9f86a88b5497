/*
 * Turns a login popup, given by name, into a queued popup request. Execute takes the LoginPopup
 * value and MakeRequest matches its name to a popup type. A name with no usable type is logged and
 * gives an empty request, so nothing is dispatched.
 */
#include "app/login/ShowLoginPopupCommand.h"

#include "app/login/LoginCommand.h"
#include "platform/base/Log.h"
#include "platform/base/NamedEnum.h"
#include "platform/inject/Binder.h"
#include "ui/popup/ShowPopupData.h"

#include <cstdint>

void ShowLoginPopupCommand::Inject(Injector& inject) {
    inject(showPopupSignal);
}

void ShowLoginPopupCommand::Execute() {
    const Ref<ShowPopupData> request = MakeRequest(Value<LoginPopup>());
    if (request && showPopupSignal)
        showPopupSignal->Dispatch(request);
}

Ref<ShowPopupData> ShowLoginPopupCommand::MakeRequest(const LoginPopup& popup) {
    const std::optional<PopupType> type = ParseEnum<PopupType>(popup.popup);
    // Parsing alone is not enough: None is a value of the enum too, but it stands for no window.
    if (!type || *type == PopupType::None) {
        Log::Error("the login asked for an unknown popup " + popup.popup);
        return {};
    }
    // The something-wrong window shows its error number; the others read nothing.
    std::any context;
    if (*type == PopupType::SomethingWrong)
        context = static_cast<int32_t>(popup.errorCode);
    auto request = MakeRef<ShowPopupData>(*type, std::move(context), PopupPriorityType::Critical, PopupAction::Tail,
                                          false, GameState::All);
    request->TriggerName = popup.triggerName;
    return request;
}
