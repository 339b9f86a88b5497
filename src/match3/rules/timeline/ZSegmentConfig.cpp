/*
 * Describes the timing and push constants by name and settles which set of them the rules read.
 * Callers go through segConfig, which answers from a remembered choice and falls back to Find only
 * while there is none. Find tries the scene object, then the template, then the built-in values,
 * and records its result in the one shared SegmentConfigInUse, so later calls skip the search.
 */
#include "match3/rules/timeline/ZSegmentConfig.h"

#include "app/content/AssetManager.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "ui/framework/UiTemplates.h"

#include <fmt/format.h>

namespace {

// The two members never both serve: defaults is made only when found is empty, and once it exists
// Find is not called again, so found is not refilled. The handle does not keep the component
// alive, while the Ref owns the built-in set.
struct SegmentConfigInUse {
    // The component found, while it lives.
    Handle<ZSegmentConfig> found;
    // The built-in values, made when no component can be found.
    Ref<ZSegmentConfig> defaults;
};

} // namespace

void ZSegmentConfig::Describe(Description<ZSegmentConfig>& description) {
    // Each string is given apart from the member's identifier, so renaming a member leaves its
    // described name as it was. Odd spellings such as LINE_ERASE_THERR_INTERVAL are part of those
    // names. A constant added to the class needs its own entry here to be described.
    description.Field("Normal_Element_Erase_Seg", &ZSegmentConfig::Normal_Element_Erase_Seg)
        .Field("Common_Element_Erase_Seg", &ZSegmentConfig::Common_Element_Erase_Seg)
        .Field("Hammer_Animation_Seg", &ZSegmentConfig::Hammer_Animation_Seg)
        .Field("Shuff_Animation_Waite_Seg", &ZSegmentConfig::Shuff_Animation_Waite_Seg)
        .Field("Shuff_Animation_Seg", &ZSegmentConfig::Shuff_Animation_Seg)
        .Field("Square_Plane_Seg", &ZSegmentConfig::Square_Plane_Seg)
        .Field("Combie_Special_Seg", &ZSegmentConfig::Combie_Special_Seg)
        .Field("JAM_GEN_PRE_SEG", &ZSegmentConfig::JAM_GEN_PRE_SEG)
        .Field("JAM_GEN_SEG", &ZSegmentConfig::JAM_GEN_SEG)
        .Field("SPREAD_GEN_SEG", &ZSegmentConfig::SPREAD_GEN_SEG)
        .Field("Collection_Fly_Seg", &ZSegmentConfig::Collection_Fly_Seg)
        .Field("Collection_Min_Block_Seg", &ZSegmentConfig::Collection_Min_Block_Seg)
        .Field("Bubble_Fly_Seg", &ZSegmentConfig::Bubble_Fly_Seg)
        .Field("FALL_INIT_SPEED", &ZSegmentConfig::FALL_INIT_SPEED)
        .Field("FALL_MAX_SPEED", &ZSegmentConfig::FALL_MAX_SPEED)
        .Field("FALL_ACCELERATION", &ZSegmentConfig::FALL_ACCELERATION)
        .Field("FALL_INTERVAL", &ZSegmentConfig::FALL_INTERVAL)
        .Field("LINE_ERASE_GAP_SEG", &ZSegmentConfig::LINE_ERASE_GAP_SEG)
        .Field("LINE_ERASE_WAIT_SEG", &ZSegmentConfig::LINE_ERASE_WAIT_SEG)
        .Field("LINE_ERASE_MIN_BLOCK_SEG", &ZSegmentConfig::LINE_ERASE_MIN_BLOCK_SEG)
        .Field("LINE_ERASE_EFFECT_REMOVE_DELAY", &ZSegmentConfig::LINE_ERASE_EFFECT_REMOVE_DELAY)
        .Field("LINE_ERASE_EFFECT_OUT", &ZSegmentConfig::LINE_ERASE_EFFECT_OUT)
        .Field("LINE_ERASE_THREE_WAIT_SEG", &ZSegmentConfig::LINE_ERASE_THREE_WAIT_SEG)
        .Field("LINE_ERASE_THERR_INTERVAL", &ZSegmentConfig::LINE_ERASE_THERR_INTERVAL)
        .Field("BOMB_ERASE_MIN_BLOCK_SEG", &ZSegmentConfig::BOMB_ERASE_MIN_BLOCK_SEG)
        .Field("BOMB_ERASE_GAP_SEG", &ZSegmentConfig::BOMB_ERASE_GAP_SEG)
        .Field("BOMB_ERASE_SUPER_BOMB_DELAY", &ZSegmentConfig::BOMB_ERASE_SUPER_BOMB_DELAY)
        .Field("MAGIC_ERASE_RAY_DELAY", &ZSegmentConfig::MAGIC_ERASE_RAY_DELAY)
        .Field("MAGIC_ERASE_RAY_INTERVAL", &ZSegmentConfig::MAGIC_ERASE_RAY_INTERVAL)
        .Field("MAGIC_ERASE_RAY_SPEED", &ZSegmentConfig::MAGIC_ERASE_RAY_SPEED)
        .Field("MAGIC_ERASE_RAY_MAX_SEG", &ZSegmentConfig::MAGIC_ERASE_RAY_MAX_SEG)
        .Field("MAGIC_ERASE_MIN_BLOCK_SEG", &ZSegmentConfig::MAGIC_ERASE_MIN_BLOCK_SEG)
        .Field("MAGIC_ERASE_FINISH_DELAY_SEG", &ZSegmentConfig::MAGIC_ERASE_FINISH_DELAY_SEG)
        .Field("FULLSCREEN_DELAY", &ZSegmentConfig::FULLSCREEN_DELAY)
        .Field("FULLSCREEN_ERASE_INTERVAL", &ZSegmentConfig::FULLSCREEN_ERASE_INTERVAL)
        .Field("FULLSCREEN_ERASE_BLOCK", &ZSegmentConfig::FULLSCREEN_ERASE_BLOCK)
        .Field("HONEY_ERASE_MIN_BLOCK_SEG", &ZSegmentConfig::HONEY_ERASE_MIN_BLOCK_SEG)
        .Field("DIAMOND_ERASE_MIN_BLOCK_SEG", &ZSegmentConfig::DIAMOND_ERASE_MIN_BLOCK_SEG)
        .Field("BONUS_MODE_EXPLORE_INTERVAL", &ZSegmentConfig::BONUS_MODE_EXPLORE_INTERVAL)
        .Field("SWAP_SEG", &ZSegmentConfig::SWAP_SEG)
        .Field("PUSH_ELA_RATIO", &ZSegmentConfig::PUSH_ELA_RATIO)
        .Field("PUSH_FRC_RATIO", &ZSegmentConfig::PUSH_FRC_RATIO)
        .Field("PUSH_MAX_SPEED", &ZSegmentConfig::PUSH_MAX_SPEED)
        .Field("PUSH_BOMB_AREA", &ZSegmentConfig::PUSH_BOMB_AREA)
        .Field("PUSH_BOMB_FORCE", &ZSegmentConfig::PUSH_BOMB_FORCE)
        .Field("PUSH_BOMB_SPEED", &ZSegmentConfig::PUSH_BOMB_SPEED)
        .Field("PUSH_DOUBLE_BOMB_AREA", &ZSegmentConfig::PUSH_DOUBLE_BOMB_AREA)
        .Field("PUSH_DOUBLE_BOMB_WAIT", &ZSegmentConfig::PUSH_DOUBLE_BOMB_WAIT)
        .Field("PUSH_LINE_SPEED", &ZSegmentConfig::PUSH_LINE_SPEED)
        .Field("PUSH_LINE_AREA", &ZSegmentConfig::PUSH_LINE_AREA)
        .Field("PUSH_LINE_FORCE", &ZSegmentConfig::PUSH_LINE_FORCE)
        .Field("PUSH_LINE_DELAY", &ZSegmentConfig::PUSH_LINE_DELAY)
        .Field("PUSH_3x3SQUARE_AREA", &ZSegmentConfig::PUSH_3x3SQUARE_AREA)
        .Field("PUSH_3x3SQUARE_FORCE", &ZSegmentConfig::PUSH_3x3SQUARE_FORCE);
}

// Reads the engine's fixed step on every call, so tick lengths follow that setting: with a step of
// 0.02, an erase of 20 ticks lasts 0.4 seconds.
float ZSegmentConfig::SecPerSeg() {
    return Time::fixedStep;
}

// Use the reference at once rather than storing it: it may point into a component that is
// destroyed later, and only a new call notices that.
ZSegmentConfig& ZEraseConfig::segConfig() {
    SegmentConfigInUse& inUse = Service<SegmentConfigInUse>();
    // Get gives null once the component is destroyed, which sends the call on to a new search.
    if (ZSegmentConfig* found = inUse.found.Get())
        return *found;
    // Testing this before Find keeps the warning there to a single entry and spares a search on
    // every read of a constant.
    if (inUse.defaults)
        return *inUse.defaults;
    return Find();
}

ZSegmentConfig& ZEraseConfig::Find() {
    SegmentConfigInUse& inUse = Service<SegmentConfigInUse>();
    // An object without the component leaves the handle empty, so the template still gets its
    // turn.
    if (const Handle<SceneObject> object = FindObject(SCENE_OBJECT))
        inUse.found = object->GetComponent<ZSegmentConfig>();
    if (!inUse.found && UiTemplates::Exists(TEMPLATE_PATH))
        inUse.found = AssetManager::Instance()->LoadPersistentSync<ZSegmentConfig>(TEMPLATE_PATH, true);
    // Tested again for both sources at once, so a template that exists but yields no component
    // also ends at the built-in values.
    if (ZSegmentConfig* found = inUse.found.Get())
        return *found;
    Log::Warning(
        fmt::format("no {0} object or template \"{1}\": the built-in timings serve", SCENE_OBJECT, TEMPLATE_PATH));
    // A fresh component carries the header's initialisers, for instance 20 ticks for
    // Normal_Element_Erase_Seg. It is kept in the shared state because the returned reference must
    // outlive this call.
    inUse.defaults = MakeRef<ZSegmentConfig>();
    return *inUse.defaults;
}

REGISTER_COMPONENT(ZSegmentConfig);
