/*
 * Checks that the beginner pack's button plays its entry on the first close of the pack's window
 * and remembers that in Settings, so that a second close leaves the picture visible.
 */
#include "store/ZBeginnerPackButton.h"

#include "events/Store.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "platform/scene/SceneObject.h"
#include "schema/tables/Store.h"
#include "support/Frames.h"
#include "support/StoreWorld.h"
#include "tables/Table.h"

#include <gmock/gmock.h>

namespace {

// The first close of the pack's window on this install hides the button's picture and pops it in 0.7 s later; later
// closes leave it as it is.
TEST(ZBeginnerPackButton, MakesItsEntryOncePerInstall) {
    StoreWorld store;
    const Ref<Config::IapStoreConfig::Row> pack = Config::Table<Config::IapStoreConfig>::FindBy_Id(7);
    ASSERT_TRUE(pack);
    // The row is changed in place, before the button wakes, so that it finds the pack on offer.
    pack->Type = "beginner";
    pack->IsShow = 1;
    const Handle<SceneObject> object = SceneObject::Create("beginnerPack");
    // Kept inactive until animRoot is set, so that the component does not start without its
    // picture.
    object->SetActive(false);
    const Handle<SceneObject> icon = SceneObject::Create("icon", object.Get());
    const Handle<ZBeginnerPackButton> button = object->AddComponent<ZBeginnerPackButton>();
    button->animRoot = icon;
    object->SetActive(true);
    RunFrames(1);
    ASSERT_TRUE(object->IsActiveSelf()) << "the pack is on offer";

    store.events->Send(GameEvents::BeginnerPackDialogClosed::Create());
    EXPECT_FALSE(icon->IsActiveSelf());
    EXPECT_EQ(Service<Settings>().GetInt(ZBeginnerPackButton::enterKey, 0), 1);
    // 0.6 s falls short of the 0.7 s delay; the further 0.2 s makes 0.8 s and passes it.
    RunSeconds(0.6);
    EXPECT_FALSE(icon->IsActiveSelf());
    RunSeconds(0.2);
    EXPECT_TRUE(icon->IsActiveSelf());
    RunSeconds(1);
    EXPECT_FLOAT_EQ(icon->localScale.x, 1);

    store.events->Send(GameEvents::BeginnerPackDialogClosed::Create());
    EXPECT_TRUE(icon->IsActiveSelf());
}

} // namespace
