/*
 * Holds plain compile-time values with no state or logic, so including it brings in only numbers
 * and tags. The members are static constexpr and therefore implicitly inline, so many sources can
 * include them without a definition elsewhere. The tags view string literals, which live as long
 * as the program.
 */
#pragma once

#include <string_view>

// Constants shared by the game's effects.
struct GameCommonConst {
    // The tag of the objects that the press effect scales.
    static constexpr std::string_view C_DoScaleTag = "DoScale";
    static constexpr std::string_view C_ResetAnimTag = "ResetAnim";
    static constexpr int C_SeatCount = 4;
    static constexpr int C_EntranceCount = 2;
    static constexpr int C_MaxCustomerCount = 4;
    static constexpr int C_MaxUpgradeLevel = 2;
    static constexpr float C_TipRatio = 0.2f;
    static constexpr int C_AddCustomerCountOnce = 3;
    static constexpr float C_ClickDeltaTimeDuration = 0.4f;
    static constexpr int C_MaxPhase = 2;
    static constexpr int C_MaxSecondChanceBoostTime = 99;
    static constexpr int C_GameWinParticalSystemCount = 4;
    static constexpr int C_UseSecondChanceVideoLimit = 2;
    static constexpr float C_CustomerHappyDuration = 2.0f;
    static constexpr int C_ShowCloseTime = 3;
    static constexpr int C_ShowCloseCustomerCount = 1;
};
