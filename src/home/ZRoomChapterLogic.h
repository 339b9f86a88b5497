#pragma once

#include "app/runtime/ZLogicBase.h"

// A place for room chapter rules, made with the other logics; it has none of its own yet.
class ZRoomChapterLogic : public ZLogicBase {};
