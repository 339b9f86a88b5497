#include "ui/framework/UiTemplates.h"

#include "platform/content/ContentLibrary.h"
#include "platform/effects/ParticleSystem.h"
#include "playerdata/labels/ZUserResLabel.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// Shipped templates that extend others in the bundles build with their bases applied, whether made once or pooled:
// the burst that a counter plays when icons land on it, and a gold piece's sparks, both sparkle bursts.
TEST(UiTemplates, ShippedTemplatesBuildOnTheirBases) {
    ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
    LogCapture log;
    const Handle<SceneObject> burst = UiTemplates::Instantiate(ZUserResourceTarget::ADD_EFFECT_TEMPLATE);
    ASSERT_TRUE(burst);
    EXPECT_EQ(burst->name, "Fx_ADD");
    EXPECT_TRUE(burst->GetComponent<ParticleSystem>());
    burst->DestroyImmediately();
    const Handle<SceneObject> sparks = UiTemplates::TakePooled("prefabs/effects/fx/Sfx_WC_Match_Golden_box_ps_01");
    ASSERT_TRUE(sparks);
    EXPECT_TRUE(sparks->GetComponent<ParticleSystem>());
    sparks->DestroyImmediately();
    EXPECT_TRUE(log.errors.empty());
}

} // namespace
