#pragma once

#include "app/runtime/ZLogicBase.h"
#include "platform/base/Json.h"

#include <cstdint>
#include <optional>
#include <string>

// The game's side of the BI client: turns game events and balance changes into reports, and remembers between a
// purchase click and its outcome why the purchase began and what the balance was.
class ZSorvellLogic : public ZLogicBase {
public:
    // The memory of the last purchase click, a service.
    struct Memory {
        std::optional<std::string> reason;
        Json LastBalance;
        bool logEnable = true;
    };

    static Memory& State();

    static void APP_OPEN();
    static void APP_FIRST_OPEN();
    static void PURCHASE_EXPOSURE_SHOP(const std::string& reason, const std::string& roomId, const std::string& level);
    static void PURCHASE_EXPOSURE(const std::string& reason, const std::string& itemId, const std::string& price);
    static void FURNITURE_DECOR(int32_t furnitureId);
    static void PURCHASE_CLICK(const std::string& itemPos, const std::string& itemId, const std::string& price,
                               const std::string& count, const std::string& roomId, const std::string& level);
    static void Log(const std::string& s);
    // The id of the current room of the current house; 0 when there is none.
    static int32_t CurrentRoomId();

    void registerEvents() override;

private:
    void OnCoinChanged(int64_t delta, std::string slot);
    void OnGemChanged(int64_t delta, std::string slot);
};
