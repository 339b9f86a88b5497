#pragma once

#include "schema/serializer/Message.h"

namespace Config {

// A config table: the names of the columns that a server copy supplies (field 1) and the rows (field 2).
// Neither base adds anything to the wire.
class BaseTable : public Message {};

// A row of a config table.
class BaseRow : public Message {};

} // namespace Config
