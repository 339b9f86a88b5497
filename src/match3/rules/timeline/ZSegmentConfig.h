#pragma once

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

#include <cstdint>

// The engine's tick counts and the push constants of its animations. Tick counts are timeline ticks; one tick lasts
// SecPerSeg seconds. The values in play come from the "SegmentConsts" object; the ones below are the defaults.
class ZSegmentConfig : public Component {
public:
    static void Describe(Description<ZSegmentConfig>& description);
    static float SecPerSeg();

    // Erase length of plain pieces and of cirrus, jelly, tire, Hanoi and energy-bomb pieces.
    uint32_t Normal_Element_Erase_Seg = 20;
    // Erase length of balloon, coin, stone, statue, ice, bulb, wood and jewelry-box pieces.
    uint32_t Common_Element_Erase_Seg = 10;
    // The spade booster's hammer, and the start delay of its messages.
    uint32_t Hammer_Animation_Seg = 70;
    // Wait before the shuffle animation.
    uint32_t Shuff_Animation_Waite_Seg = 40;
    // Length of the shuffle animation.
    uint32_t Shuff_Animation_Seg = 100;
    // Flight of the square special's plane.
    uint32_t Square_Plane_Seg = 100;
    // Matched pieces gathering into a special.
    uint32_t Combie_Special_Seg = 15;
    // Wait before jam spreads from a line, bomb or board-wide erase.
    uint32_t JAM_GEN_PRE_SEG = 2;
    // Jam spreading.
    uint32_t JAM_GEN_SEG = 36;
    // Spreading sand growing.
    uint32_t SPREAD_GEN_SEG = 8;
    // Flight of a generated collection piece or gift.
    uint32_t Collection_Fly_Seg = 8;
    // Block of collection generators and gift boxes.
    uint32_t Collection_Min_Block_Seg = 15;
    // Bubble-machine erase.
    uint32_t Bubble_Fly_Seg = 6;
    // Fall speed of a piece that starts falling, board units per heartbeat.
    int32_t FALL_INIT_SPEED = 30;
    // Highest fall speed.
    int32_t FALL_MAX_SPEED = 110;
    // Speed added per heartbeat.
    int32_t FALL_ACCELERATION = 30;
    // Ticks between two drop heartbeats.
    uint32_t FALL_INTERVAL = 2;
    // Ticks between neighbouring cells of a line erase.
    uint32_t LINE_ERASE_GAP_SEG = 3;
    // Wait before a line erase starts.
    uint32_t LINE_ERASE_WAIT_SEG = 12;
    // Shortest block of a cell hit by a line erase.
    uint32_t LINE_ERASE_MIN_BLOCK_SEG = 20;
    // Seconds before a rocket effect is removed.
    float LINE_ERASE_EFFECT_REMOVE_DELAY = 0.1f;
    // How far a line effect runs past the board's edge.
    int32_t LINE_ERASE_EFFECT_OUT = 30;
    // Wait of the three-line erase.
    uint32_t LINE_ERASE_THREE_WAIT_SEG = 5;
    // Interval between the three lines.
    uint32_t LINE_ERASE_THERR_INTERVAL = 20;
    // Shortest block of a bomb's cells.
    uint32_t BOMB_ERASE_MIN_BLOCK_SEG = 30;
    // Ticks between the rings of a bomb.
    uint32_t BOMB_ERASE_GAP_SEG = 5;
    // Extra delay of the super bomb.
    uint32_t BOMB_ERASE_SUPER_BOMB_DELAY = 20;
    // Delay before colour-erase rays.
    uint32_t MAGIC_ERASE_RAY_DELAY = 30;
    // Interval between rays.
    uint32_t MAGIC_ERASE_RAY_INTERVAL = 5;
    // Ray speed.
    uint32_t MAGIC_ERASE_RAY_SPEED = 30;
    // Longest ray.
    uint32_t MAGIC_ERASE_RAY_MAX_SEG = 12;
    // Shortest block of a colour erase.
    uint32_t MAGIC_ERASE_MIN_BLOCK_SEG = 30;
    // Delay after the last ray.
    uint32_t MAGIC_ERASE_FINISH_DELAY_SEG = 20;
    // Delay of the board-wide erase.
    uint32_t FULLSCREEN_DELAY = 0;
    // Interval of the board-wide erase.
    uint32_t FULLSCREEN_ERASE_INTERVAL = 2;
    // Block of the board-wide erase.
    uint32_t FULLSCREEN_ERASE_BLOCK = 15;
    uint32_t HONEY_ERASE_MIN_BLOCK_SEG = 20;
    // Diamond erase and drop stabilisation.
    uint32_t DIAMOND_ERASE_MIN_BLOCK_SEG = 12;
    uint32_t BONUS_MODE_EXPLORE_INTERVAL = 15;
    // Length of the swap animation (the swap itself always takes 10 ticks).
    uint32_t SWAP_SEG = 10;
    // Spring ratio of a pushed piece view.
    int32_t PUSH_ELA_RATIO = 70;
    // Friction ratio of a pushed piece view.
    int32_t PUSH_FRC_RATIO = 600;
    // Highest push speed.
    int32_t PUSH_MAX_SPEED = 400;
    // Push area of a bomb.
    int32_t PUSH_BOMB_AREA = 5;
    // Push force of a bomb and super bomb.
    int32_t PUSH_BOMB_FORCE = 80;
    // Push timing of bombs and the 3x3 square.
    float PUSH_BOMB_SPEED = 0.5f;
    // Push area of a super bomb.
    int32_t PUSH_DOUBLE_BOMB_AREA = 7;
    // Wait of the super bomb's push.
    float PUSH_DOUBLE_BOMB_WAIT = 0.3f;
    // Push timing of line erases.
    float PUSH_LINE_SPEED = 0.07f;
    // Push area of line erases.
    int32_t PUSH_LINE_AREA = 1;
    // Push force of line erases.
    int32_t PUSH_LINE_FORCE = 300;
    // Push delay of line erases.
    float PUSH_LINE_DELAY = 0.3f;
    // Push area of the 3x3 square erase.
    int32_t PUSH_3x3SQUARE_AREA = 4;
    // Push force of the 3x3 square erase.
    int32_t PUSH_3x3SQUARE_FORCE = 130;
};

// Where the rules find the constants in use: the component of the scene's "SegmentConsts" object, else of an
// instance of the template "Match3/Prefabs/SegmentConsts", kept until it is destroyed. When neither is there the
// built-in defaults serve, and the log says so once.
class ZEraseConfig {
public:
    static constexpr const char* SCENE_OBJECT = "SegmentConsts";
    static constexpr const char* TEMPLATE_PATH = "Match3/Prefabs/SegmentConsts";

    static ZSegmentConfig& segConfig();

private:
    static ZSegmentConfig& Find();
};
