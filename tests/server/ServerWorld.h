#pragma once

#include "app/context/ApplicationContext.h"
#include "app/login/ReconnectCommands.h"
#include "core/logs/ZLogManager.h"
#include "platform/base/Object.h"
#include "platform/content/DataFolder.h"
#include "platform/inject/Binder.h"
#include "server/GameServerMediatorService.h"
#include "server/ResponseHandlingService.h"
#include "server/ServerBindings.h"
#include "support/Frames.h"
#include "support/GameServerStandIn.h"
#include "support/TempFolder.h"
#include "ui/popup/PopupView.h"
#include "ui/popup/ShowPopupData.h"

#include <any>
#include <chrono>
#include <functional>
#include <thread>

// The server client as the game context binds it, talking to a stand-in server on its own data folder. It records
// the popups asked for and the reconnects.
class ServerWorld : public Object {
public:
    struct Popup {
        PopupType type;
        std::any context;
    };

    ServerWorld() {
        DataFolder::OpenAsService(folder.Path());
        ZLogManager::Init(LogLevel::Info);
        server.Start();
        ApplicationContext::Instance().Servers.fill(server.Url());
        ServerBindings::Bind(binder);
        ServerBindings::SetupServerCommunicator(binder);
        binder.Get<ShowPopupSignal>()->AddListener({this, [this](const Ref<ShowPopupData>& request) {
                                                        popups.push_back({request->popupType, request->Context});
                                                    }});
        binder.Get<ReconnectSignal>()->AddListener({this, [this] { ++reconnects; }});
    }

    // Runs frames, with short real pauses for the stand-in, until the condition holds; a few real seconds at most.
    bool Await(const std::function<bool()>& condition) {
        for (int i = 0; i < 1000 && !condition(); ++i) {
            RunFrames();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return condition();
    }

    template <class T>
    static bool Settled(const Promise<T>& promise) {
        return !promise.IsPending();
    }

    IGameServerMediatorService& Mediator() { return *binder.Get<IGameServerMediatorService>(); }

    std::vector<PopupType> PopupTypes() const {
        std::vector<PopupType> types;
        for (const Popup& popup : popups)
            types.push_back(popup.type);
        return types;
    }

    TempFolder folder;
    GameServerStandIn server;
    Binder binder;
    std::vector<Popup> popups;
    int reconnects = 0;
};
