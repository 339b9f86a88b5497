#include "app/context/ApplicationContext.h"

#include "core/performance/BuildSettings.h"
#include "platform/base/Random.h"
#include "platform/base/Service.h"

#include <fmt/format.h>

namespace {

constexpr const char* heartbeatPath = "/account/heartbeat";
constexpr int startupIdLength = 8;

std::string ShortId() {
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string id;
    for (int i = 0; i < startupIdLength; ++i)
        id += digits[Random::Range(0, int(sizeof(digits) - 1))];
    return id;
}

} // namespace

ApplicationContext::ApplicationContext() : StartupId(ShortId()) {}

ApplicationContext& ApplicationContext::Instance() {
    return Service<ApplicationContext>();
}

bool ApplicationContext::IsLevelEditorMode() {
    return Instance().Mode == GameMode::LevelEditor;
}

bool ApplicationContext::IsMainMode() {
    return Instance().Mode == GameMode::Main;
}

std::string ApplicationContext::ServerUrl() const {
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
