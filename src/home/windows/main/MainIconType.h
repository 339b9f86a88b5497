#pragma once

#include "platform/base/NamedEnum.h"

#include <cstdint>
#include <vector>

// The home screen's children, one flag each, and the screen edges they belong to. A child is found by its flag's
// name, so the names are part of the designed package. `End` bounds the single flags; `Token` and `Other` are kept
// for scripts.
NAMED_ENUM(MainIconType, None = 0, Life = 1, Coins = 2, Diamond = 4, Set = 8, Home = 16, M3 = 32, Decorate = 64,
           Editor = 128, FurnitureIcon = 256, Blueprint = 512, Knapsack = 1024, AD = 2048, RouletteIcon = 4096,
           EverydayAd = 8192, VIP = 16384, VIPShop = 32768, NoAd = 65536, DailyTrading = 131072, DailyGift = 262144,
           facebook = 524288, Chrishtmas = 1048576, StageReward = 2097152, WinStreak = 4194304, Download = 8388608,
           Makeover = 16777216, End = 16777217, Top = 17317967, Bottom = 1584, Right = 12789760, Left = 3444736,
           Token = 16391, Other = 17565432, MainUI = 33554175, ALL = 33554431);

class MainIconTypesHelper {
public:
    // The single flags wholly contained in `iconType`, lowest first; a combined value gives its members.
    static std::vector<MainIconType> IconTypes(int32_t iconType);
};
