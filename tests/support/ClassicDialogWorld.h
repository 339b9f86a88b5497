#pragma once

#include "core/ZEventManager.h"
#include "match3/rules/level/ZEraseMapData.h"
#include "platform/base/Ref.h"
#include "support/PlayerDataWorld.h"
#include "ui/dialogs/ZUIManager.h"

#include <functional>
#include <string>
#include <vector>

class ZEraseGameDialog;
class ZEraseMapController;
class ZEraseRuntimeData;

// The shipped content and tables, a player, the bus and the engine-UI stack, for the classic-mode dialogs. Gem
// purchases are answered by the test: `gemsGranted` says whether they succeed, and each request is noted.
class ClassicDialogWorld {
public:
    ClassicDialogWorld();
    ~ClassicDialogWorld();

    // A small page of moves or time with the given goals.
    static Ref<ZEraseMapData> Page(ZMapMode mode, std::vector<ZEraseMapData::Target> targets, int32_t limit = 10);
    // A session of these pages under the classic HUD, started: the HUD shows and the target display has closed.
    ZEraseGameDialog& StartSession(std::vector<Ref<ZEraseMapData>> pages, int32_t levelId = 20);

    template <class Dialog>
    Handle<Dialog> Push(const std::string& name) {
        return ui->PushDialog(name).template As<Dialog>();
    }
    // The names on the stack, the top first.
    std::vector<std::string> Stack() const;
    // Presses the canvas button at `path` below the dialog's object.
    static void Press(Component& dialog, const std::string& path);

    PlayerDataWorld world;
    Handle<ZEventManager> bus;
    Handle<ZUIManager> ui;
    Ref<ZEraseRuntimeData> runtime;
    Ref<ZEraseMapController> controller;
    bool gemsGranted = true;
    struct GemRequest {
        int32_t count;
        std::string slot;
    };
    std::vector<GemRequest> gemRequests;
};
