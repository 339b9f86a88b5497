/*
 * Brings popup requests to a context that binds ShowPopupSignal. ShowMessage builds its content
 * and passes it through ShowAtHead to Show, which does the dispatching.
 */
#include "store/ZPopups.h"

#include "core/utils/CommonData.h"
#include "platform/base/Log.h"
#include "platform/inject/Context.h"
#include "ui/framework/UiTemplates.h"
#include "ui/localization/ZLocalizationManager.h"
#include "ui/popup/PopupManager.h"

#include <memory>
#include <utility>

bool ZPopups::Show(Ref<ShowPopupData> request) {
    // The first context that binds the signal takes the request and ends the search, so it is
    // dispatched once at most.
    for (const Handle<Context>& context : Context::All()) {
        if (!context || !context->Injection().IsBound<ShowPopupSignal>())
            continue;
        // The request is moved only on this path, which returns at once, so the error line after
        // the loop can still read it.
        context->Injection().Get<ShowPopupSignal>()->Dispatch(std::move(request));
        return true;
    }
    Log::Error("No popup queue for " + EnumName(request->popupType));
    return false;
}

bool ZPopups::HasQueue() {
    for (const Handle<Context>& context : Context::All())
        if (context && context->Injection().IsBound<ShowPopupSignal>())
            return true;
    return false;
}

bool ZPopups::HasWindow(PopupType type) {
    return UiTemplates::Exists(PopupManagerMediator::TemplatePath(type));
}

bool ZPopups::ShowAtHead(PopupType type, std::any context) {
    return Show(MakeRef<ShowPopupData>(type, std::move(context), PopupPriorityType::Critical, PopupAction::Head, false,
                                       GameState::All));
}

bool ZPopups::ShowMessage(const std::string& titleKey, const std::string& messageKey) {
    const Handle<ZLocalizationManager> texts = ZLocalizationManager::Instance();
    // Without a localization manager the keys themselves are shown.
    const auto translate = [&texts](const std::string& key) { return texts ? texts->Translate(key) : key; };
    auto data = MakeRef<CommonData>(translate(titleKey), translate(messageKey),
                                    BtnData(translate("TID_BUTTON_OK"), 0, Action()), nullptr, true);
    return ShowAtHead(PopupType::Common, data);
}
