/*
 * Joins three ids into one text, leaving out the tokens.
 */
#include "server/IGameServerMediatorService.h"

std::string RequestLoginData::ToString() const {
    return "UDID:" + UDID + "TPID:" + TPID + " FBID:" + FBID;
}
