#pragma once

#include "platform/inject/Command.h"

// Runs on each CacheFriendsPicturesSignal. It does nothing of itself: a script fetches the pictures.
class CacheFriendsPicturesCommand : public Command {
public:
    void Execute() override;
};
