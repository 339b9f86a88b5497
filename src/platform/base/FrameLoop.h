#pragma once

#include "platform/base/Callback.h"

#include <functional>

// The steps of a frame, in order.
enum class FramePhase {
    // Answers from outside: posted work, requests, loads.
    Poll,
    Input,
    // Runs once for each Time::fixedStep of game time that has passed, so not in every frame.
    FixedStep,
    Start,
    Update,
    Routines,
    Tweens,
    LateUpdate,
    Draw,
    EndOfFrame,
    Destruction,
};

// Runs the game one frame at a time. Each system hooks itself into its phase when it is first used.
namespace FrameLoop {

// Steps of one phase run in the order they were added. One that throws is logged and the frame goes on.
void AddStep(FramePhase phase, Action step);

void RunFrame();

// Runs `work` on the main thread at the start of the next frame. The only operation here that other threads may use;
// they must not copy or destroy a Handle or Callback, so `work` carries plain values.
void PostToMainThread(std::function<void()> work);
bool IsMainThread();

} // namespace FrameLoop
