#pragma once

#include <string>

class ZGameEventComponent;

// Sends the grant of one item to the player data: its kind and parameter come from the item table.
class ZGrant {
public:
    static void AddItem(int itemId, int count, const std::string& slot, bool delayed = false);
};
