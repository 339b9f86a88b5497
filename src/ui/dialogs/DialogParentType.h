#pragma once

#include "platform/base/NamedEnum.h"

// Where a loaded dialog is placed: under the manager's own object, or under its content.
NAMED_ENUM(DialogParentType, ROOT = 0, CONTENT = 1);
