/*
 * Gives Execute an empty body, so running the command changes no state.
 */
#include "server/social/CacheFriendsPicturesCommand.h"

void CacheFriendsPicturesCommand::Execute() {}
