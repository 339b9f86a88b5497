/*
 * Reports a missing object by throwing an error that names its type.
 */
#include "platform/base/Object.h"

#include "platform/base/TypeName.h"

void ThrowMissingObject(const std::type_info& type) {
    throw MissingObjectError("Used a missing or destroyed " + TypeName(type));
}
