#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Geometry.h"
#include "platform/render/Image.h"

#include <string>
#include <vector>

struct SDL_Window;
class Renderer;

struct ScreenOptions {
    std::string title = "Dovecroft";
    IntVec2 size{1280, 720};
    bool fullscreen = false;
    // Draws into memory only, for drivers, tests and machines without a display.
    bool headless = false;
    // A screen in memory may draw only one frame in this many: nobody sees the others, and a capture draws its own.
    // Overlays draw in every frame.
    int drawEvery = 1;
};

// The window, or a picture in memory in its place, and the frame's drawing onto it. A service. Once open, it draws
// every screen camera in depth order in the draw phase, then its overlays, and shows the result.
class Screen : public Object {
public:
    Screen();
    ~Screen() override;

    // Throws std::runtime_error when no window can be made.
    void Open(const ScreenOptions& options);
    bool IsOpen() const { return open; }
    bool IsHeadless() const { return !window; }
    IntVec2 Size() const { return size; }
    // Resizes the window, or the picture in memory.
    void Resize(IntVec2 newSize);
    // A screen in memory draws one frame in this many from now on.
    void SetDrawEvery(int frames);

    // Turns what the window system reports into input and application events.
    void PumpEvents();
    // Draws everything that the screen cameras see, without showing it, and reads it back.
    Image Capture();

    // Drawn over the cameras, in the order added, until the owner dies. The debug panels use this.
    void AddOverlay(Callback<void(Renderer&)> overlay);

private:
    void DrawFrame();
    void DrawContent();
    void DrawOverlays();
    void MakeHeadlessRenderer();
    void Resized(IntVec2 newSize);

    SDL_Window* window = nullptr;
    bool open = false;
    IntVec2 size{};
    int drawEvery = 1;
    int framesUndrawn = 0;
    std::vector<Callback<void(Renderer&)>> overlays;
};
