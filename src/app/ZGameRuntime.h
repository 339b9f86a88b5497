#pragma once

#include "platform/base/Ref.h"

class ZUserData;

// The runtime root as the player data knows it: the owner of the one player data facade.
class ZGameRuntime {
public:
    // Made on first use and kept for the life of the runtime.
    static Ref<ZUserData> UserData();
    static void SetUserData(Ref<ZUserData> userData);
};
