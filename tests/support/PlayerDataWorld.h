#pragma once

#include "platform/base/Ref.h"
#include "support/TempFolder.h"

#include <string>

class ZUserData;

// A player's world for tests: the config tables the player data reads, a data folder, a device with a known id and
// country, and a loaded facade as the runtime's player data.
class PlayerDataWorld {
public:
    static constexpr int maxEnergy = 5;
    static constexpr int secondsPerEnergy = 1800;
    static constexpr int highestLevel = 500;
    static constexpr const char* clientId = "client-A";

    // Items: 1 coin, 2 gem, 3 energy, 4 beauty, 5 unlimited energy. Store rows: 7 at 4.99 dollars, 9 for free.
    // Levels 1 to 500 in groups of 10 (level 12 is in group 2).
    explicit PlayerDataWorld(std::string userId = "1234");

    Ref<ZUserData> userData;
    TempFolder folder;
};
