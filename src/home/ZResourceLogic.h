#pragma once

#include "app/runtime/ZLogicBase.h"

#include <cstdint>
#include <string>

// Answers whether a room's downloadable content is on the device, and fetches it on request.
class ZResourceLogic : public ZLogicBase {
public:
    // The content group of a room: "Room" and its id.
    static std::string RoomGroupName(int32_t roomId);

    void registerEvents() override;
};
