#pragma once

#include "platform/base/NamedEnum.h"

// One stop on the challenge path: a level to play, a gift box to open or the end.
struct ZChallengeNode {
    NESTED_NAMED_ENUM(NodeType, NONE = 0, LEVEL = 1, GIFT_BOX = 2, END = 3);

    bool operator==(const ZChallengeNode& other) const = default;

    int position = 0;
    NodeType type = NodeType::NONE;
    int id = 0;
};
