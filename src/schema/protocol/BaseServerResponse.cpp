/*
 * Reports no full state updates for a response, whatever it holds.
 */
#include "schema/protocol/Envelope.h"

bool proto::BaseServerResponse::HasFullStateUpdates() const {
    return false;
}
