#pragma once

#include "schema/serializer/Message.h"

#include <cstdint>

namespace Config {

// A section of the save document. It adds nothing to the wire; its number is the field that holds it in the
// document, under which the player data keys the sections and an upload names them.
class BaseData : public Message {
public:
    virtual int32_t _order() const = 0;
};

} // namespace Config
