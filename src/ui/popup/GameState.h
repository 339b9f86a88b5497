#pragma once

#include "platform/base/NamedEnum.h"

// The game's state, which the application context holds; All appears only in popup requests and means any state.
NAMED_ENUM(GameState, Room = 0, Match3 = 1, Editor = 2, All = 3);
