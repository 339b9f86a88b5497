/*
 * Gives access to one shared context through static helpers, which read its mode or pass popup and
 * mask requests on to signals held in its fields. Server addresses are worked out from those
 * fields on each call.
 */
#include "app/context/ApplicationContext.h"

#include "core/performance/BuildSettings.h"
#include "core/toolkit/PlimsaUniqueIdentifierUtil.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "ui/popup/ShowPopupData.h"

#include <fmt/format.h>

namespace {

constexpr const char* heartbeatPath = "/account/heartbeat";
} // namespace

ApplicationContext::ApplicationContext() : StartupId(PlimsaUniqueIdentifierUtil::ShortGUID()) {}

ApplicationContext& ApplicationContext::Instance() {
    return Service<ApplicationContext>();
}

bool ApplicationContext::IsLevelEditorMode() {
    return Instance().Mode == GameMode::LevelEditor;
}

bool ApplicationContext::IsMainMode() {
    return Instance().Mode == GameMode::Main;
}

void ApplicationContext::ShowPopup(Ref<ShowPopupData> showPopupData) {
    // The leading colons name the signal's class; inside this class the plain name means the
    // field.
    const Ref<::ShowPopupSignal>& signal = Instance().ShowPopupSignal;
    if (!signal) {
        Log::Error("a popup was asked for before the game context was ready; it is not shown");
        return;
    }
    signal->Dispatch(std::move(showPopupData));
}

void ApplicationContext::SetMaskVisible(bool show, Color color, bool normalColor) {
    const ApplicationContext& context = Instance();
    // Both signals are checked before either is sent, so the mask cannot be shown without its
    // colour following.
    if (!context.ChangeMaskVisible || !context.ChangeMaskColorSignal) {
        Log::Error("the mask was asked for before the game context was ready; it is left as it is");
        return;
    }
    context.ChangeMaskVisible->Dispatch(show, false);
    context.ChangeMaskColorSignal->Dispatch(color, normalColor);
}

std::string ApplicationContext::ServerUrl() const {
    // The enum's value is the array index, so Prod, 2, picks the third entry; a value past the
    // array throws std::out_of_range.
    return Servers.at(static_cast<size_t>(_serverName));
}

std::string ApplicationContext::HeartUrl() const {
    return ServerUrl() + heartbeatPath;
}

GameState ApplicationContext::State() const {
    return _state;
}

void ApplicationContext::SetState(GameState state) {
    if (state != _state)
        _state = state;
}

bool ApplicationContext::IsChinese() const {
    return BuildSettings::Current()->IsChinese;
}
