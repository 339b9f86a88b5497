/*
 * Keeps the popup's number beside the text that what() returns.
 */
#include "server/IGameServerMediatorService.h"

GameServerCommunicationError::GameServerCommunicationError(const std::string& message, int errorCode)
    : std::runtime_error(message), ErrorCode(errorCode) {}
