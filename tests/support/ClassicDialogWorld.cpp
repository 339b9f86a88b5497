/*
 * Builds the surroundings in which the classic-mode dialogs run and offers helpers to start a
 * session and work its windows. The constructor sets up the bus, content, tables, texts and window
 * stack and answers gem purchases itself. A session then joins level data, HUD and controller, and
 * the destructor detaches that controller from the shared manager.
 */
#include "support/ClassicDialogWorld.h"

// The event records carry JSON values, which must be complete before them.
#include <nlohmann/json.hpp>

#include "events/PlayerData.h"
#include "match3/dialogs/ZEraseGameDialog.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "match3/session/ZEraseManager.h"
#include "match3/session/ZEraseMapController.h"
#include "platform/canvas/Selectables.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/SceneObject.h"
#include "support/Frames.h"
#include "support/Match3Boards.h"
#include "tables/ZTableManager.h"
#include "ui/localization/ZLocalizationManager.h"

#include <gtest/gtest.h>

ClassicDialogWorld::ClassicDialogWorld() {
    bus = SceneObject::Create("events")->AddComponent<ZEventManager>();
    EXPECT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
    ZTableManager::Instance().ReloadTables("tables", 0);
    ZLocalizationManager::Instance()->Init();
    ui = SceneObject::Create("UIManager")->AddComponent<ZUIManager>();
    bus->Listen<GameEvents::UserCheckAndCostItem>({Unowned, [this](GameEvents::UserCheckAndCostItem* request) {
                                                       gemRequests.push_back({request->count, request->slot});
                                                       // The callback is optional. It is answered within
                                                       // the send, with the value gemsGranted has at that
                                                       // moment.
                                                       if (request->callback)
                                                           request->callback(gemsGranted);
                                                   }});
}

ClassicDialogWorld::~ClassicDialogWorld() {
    // Runs before the members are destroyed, so the controller still exists when the manager lets
    // go of it. Without a manager there is nothing to detach.
    if (const Handle<ZEraseManager> manager = ZEraseManager::Instance())
        manager->SetEraseController(nullptr);
}

Ref<ZEraseMapData> ClassicDialogWorld::Page(ZMapMode mode, std::vector<ZEraseMapData::Target> targets, int32_t limit) {
    auto page = PageFromRows({"B C A C", "A A B A", "C B C B"});
    page->mode = mode;
    page->limit = limit;
    page->targets = std::move(targets);
    return page;
}

ZEraseGameDialog& ClassicDialogWorld::StartSession(std::vector<Ref<ZEraseMapData>> pages, int32_t levelId) {
    runtime =
        MakeRef<ZEraseRuntimeData>(levelId, std::move(pages), std::vector<std::string>{}, nullptr, ZGameMode::NORMAL);
    // The HUD comes first because the controller is given a plain pointer to it.
    const Handle<ZEraseGameDialog> hud = Push<ZEraseGameDialog>("Game_Erase_Dialog");
    EXPECT_TRUE(hud);
    controller = MakeRef<ZEraseMapController>(runtime, hud.Get(), false);
    ZEraseManager::Instance()->SetEraseController(controller);
    controller->Start();
    RunSeconds(1);
    return *hud;
}

std::vector<std::string> ClassicDialogWorld::Stack() const {
    std::vector<std::string> names;
    std::string name;
    // A name counts only once its line break is reached, so "A\nB\n" gives A and B, and text after
    // the last break is dropped.
    for (const char c : ui->DumpUIStack()) {
        if (c != '\n') {
            name += c;
            continue;
        }
        names.push_back(name);
        name.clear();
    }
    return names;
}

void ClassicDialogWorld::Press(Component& dialog, const std::string& path) {
    const Handle<SceneObject> object = dialog.GetObject()->Find(path);
    // A failed assertion leaves only this function, and the calling test runs on.
    ASSERT_TRUE(object) << path;
    const Handle<UiButton> button = object->GetComponent<UiButton>();
    ASSERT_TRUE(button) << path;
    button->onClick.Dispatch();
}
