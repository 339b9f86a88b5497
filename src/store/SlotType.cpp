/*
 * Turns a slot into the text that adverts and reports carry.
 */
#include "store/SlotType.h"

std::string SlotName(SlotType slot) {
    return EnumName(slot);
}
