/*
 * Keeps the window, or a surface in memory, makes the Renderer service that draws into it, and
 * runs the frame's drawing. The constructor hooks DrawFrame into the draw phase, where it does
 * nothing until Open has succeeded. PumpEvents drains SDL's queue into Input and Application,
 * turning positions to count from the bottom-left. `size` is shared by the drawing surface, the
 * pointer conversion and Input, so a change of size goes through Resized.
 */
#include "platform/render/Screen.h"

#include "platform/base/Application.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

namespace {

// Dots per inch for a screen in memory, and for a window whose display cannot tell its own.
constexpr float defaultDensity = 96;

// The four letters count only with Ctrl or GUI held; a plain C gives Unknown, which PumpEvents
// drops, since typed characters arrive as text events instead.
Key KeyOf(const SDL_Keysym& symbol) {
    const bool command = symbol.mod & (KMOD_CTRL | KMOD_GUI);
    switch (symbol.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_TAB: return Key::Tab;
    case SDLK_SPACE: return Key::Space;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_c: return command ? Key::Copy : Key::Unknown;
    case SDLK_v: return command ? Key::Paste : Key::Unknown;
    case SDLK_x: return command ? Key::Cut : Key::Unknown;
    case SDLK_a: return command ? Key::SelectAll : Key::Unknown;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return Key::Ctrl;
    default: break;
    }
    // SDL numbers F1 to F12 in a row, so the offset carries over: F5 is Key::F1 + 4. This needs
    // Key to list them in the same order, and the digits below likewise.
    if (symbol.sym >= SDLK_F1 && symbol.sym <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (symbol.sym - SDLK_F1));
    if (symbol.sym >= SDLK_0 && symbol.sym <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (symbol.sym - SDLK_0));
    // SDL's keypad symbols run from 1 to 9 and then 0, so they count from Digit1, and keypad 0
    // needs its own test.
    if (symbol.sym >= SDLK_KP_1 && symbol.sym <= SDLK_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (symbol.sym - SDLK_KP_1));
    if (symbol.sym == SDLK_KP_0)
        return Key::Digit0;
    return Key::Unknown;
}

} // namespace

Screen::Screen() {
    FrameLoop::AddStep(FramePhase::Draw, {this, &Screen::DrawFrame});
}

Screen::~Screen() {
    // Only the path with a window starts the video subsystem, so only that path stops it.
    if (window) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void Screen::Open(const ScreenOptions& options) {
    size = options.size;
    if (options.headless) {
        drawEvery = std::max(1, options.drawEvery);
        MakeHeadlessRenderer();
    } else {
        // Hints go in before the video subsystem starts, as SDL reads this one on starting. With
        // it, SDL leaves the interrupt and terminate signals alone.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Otherwise SDL would also report each touch as a mouse event, and one finger would reach
        // Input as two pointers.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(fmt::format("cannot reach the display: {}", SDL_GetError()));
        const Uint32 flags = SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                  flags);
        if (!window)
            throw std::runtime_error(fmt::format("cannot open a window: {}", SDL_GetError()));
        // Renderer::SetTarget draws into textures, hence the target texture flag. Software drawing
        // is the fallback when no accelerated renderer can be made.
        SDL_Renderer* native = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!native)
            native = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!native)
            throw std::runtime_error(fmt::format("cannot draw into the window: {}", SDL_GetError()));
        ProvideService<Renderer>(std::make_unique<Renderer>(native, nullptr));
        // SDL can start with text input already on; after this, text events wait until something
        // turns it on.
        SDL_StopTextInput();
        // The window may not get the size asked for: a fullscreen one takes the desktop's. The
        // renderer's output size is the one that counts.
        int width = 0;
        int height = 0;
        SDL_GetRendererOutputSize(native, &width, &height);
        size = {width, height};
    }
    open = true;
    // SDL_GetDisplayDPI returns non-zero on failure, and the default is then put back whatever the
    // call left in `density`.
    float density = defaultDensity;
    if (window && SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &density, nullptr, nullptr) != 0)
        density = defaultDensity;
    Service<Input>().SetScreen(size, density);
}

// A surface cannot change its size, so Resize comes here again for a new surface and renderer. If
// the surface fails, `native` stays null and both failures end in the same throw.
void Screen::MakeHeadlessRenderer() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* native = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!native)
        throw std::runtime_error(fmt::format("cannot draw into memory: {}", SDL_GetError()));
    ProvideService<Renderer>(std::make_unique<Renderer>(native, surface));
}

// With a window this only asks; `size` follows when the size event reaches PumpEvents. In memory
// it takes effect at once, and an unchanged size keeps the renderer.
void Screen::Resize(IntVec2 newSize) {
    if (window)
        SDL_SetWindowSize(window, newSize.x, newSize.y);
    else if (newSize != size) {
        // MakeHeadlessRenderer reads `size`, so it must be set first.
        size = newSize;
        MakeHeadlessRenderer();
        Resized(newSize);
    }
}

void Screen::Resized(IntVec2 newSize) {
    if (newSize != size)
        Log::Info(fmt::format("the screen is now {}x{}", newSize.x, newSize.y));
    size = newSize;
    // Input takes size and density together, so its own density is handed back unchanged.
    Input& input = Service<Input>();
    input.SetScreen(size, input.Density());
}

void Screen::PumpEvents() {
    if (!window)
        return;
    Application& application = Service<Application>();
    Input& input = Service<Input>();
    // SDL counts y down from the top: on a screen 720 high, y 100 becomes 620. `size` is read at
    // each call, so events after a resize in the same queue already use the new height.
    const auto point = [this](float x, float y) { return Vec2(x, size.y - y); };
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT: application.Quit(); break;
        case SDL_APP_LOWMEMORY: application.lowMemory.Dispatch(); break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE: application.Quit(); break;
            // SDL sends this event for changes made by SDL_SetWindowSize too, so Resize also ends
            // up here.
            case SDL_WINDOWEVENT_SIZE_CHANGED: {
                int width = 0;
                int height = 0;
                SDL_GetRendererOutputSize(Service<Renderer>().Native(), &width, &height);
                Resized({width, height});
                break;
            }
            case SDL_WINDOWEVENT_FOCUS_GAINED: application.SetFocused(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: application.SetFocused(false); break;
            case SDL_WINDOWEVENT_MINIMIZED: application.SetPaused(true); break;
            case SDL_WINDOWEVENT_RESTORED: application.SetPaused(false); break;
            default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Left and right are separate pointers, so both can be held at once. Other buttons are
            // ignored.
            if (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT) {
                const bool right = event.button.button == SDL_BUTTON_RIGHT;
                input.Push(PointerEvent{right ? Pointer::rightMousePointer : 0,
                                        event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Began : PointerPhase::Ended,
                                        point(float(event.button.x), float(event.button.y)),
                                        right ? MouseButton::Right : MouseButton::Left});
            }
            break;
        // With both buttons held, one motion moves both pointers. Hovering is reported only while
        // neither is down.
        case SDL_MOUSEMOTION: {
            const Vec2 at = point(float(event.motion.x), float(event.motion.y));
            if (event.motion.state & SDL_BUTTON_LMASK)
                input.Push(PointerEvent{0, PointerPhase::Moved, at});
            if (event.motion.state & SDL_BUTTON_RMASK)
                input.Push(PointerEvent{Pointer::rightMousePointer, PointerPhase::Moved, at, MouseButton::Right});
            if (!(event.motion.state & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK)))
                input.Push(HoverEvent{at});
            break;
        }
        case SDL_MOUSEWHEEL: input.Push(WheelEvent{{event.wheel.preciseX, event.wheel.preciseY}}); break;
        // SDL gives finger positions as fractions of the window, so they are scaled before the
        // flip: (0.5, 0.25) on 1280x720 is (640, 180) from the top, and so (640, 540).
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const PointerPhase phase = event.type == SDL_FINGERDOWN ? PointerPhase::Began
                                       : event.type == SDL_FINGERUP ? PointerPhase::Ended
                                                                    : PointerPhase::Moved;
            // Finger ids start after the mouse's.
            input.Push(PointerEvent{static_cast<int>(event.tfinger.fingerId) + 1, phase,
                                    point(event.tfinger.x * size.x, event.tfinger.y * size.y)});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Repeats are dropped, so a held key gives one press and one release.
            if (const Key key = KeyOf(event.key.keysym); key != Key::Unknown && !event.key.repeat)
                input.Push(KeyEvent{key, event.type == SDL_KEYDOWN});
            break;
        case SDL_TEXTINPUT: input.Push(TextEvent{event.text.text, false}); break;
        // The flag marks text still being composed in an input method, as opposed to text already
        // entered.
        case SDL_TEXTEDITING: input.Push(TextEvent{event.edit.text, true}); break;
        default: break;
        }
    }
}

void Screen::AddOverlay(Callback<void(Renderer&)> overlay) {
    overlays.push_back(std::move(overlay));
}

// Shared by DrawFrame and Capture. The target is set back to the screen here and again before the
// overlays, since drawing in between may have changed it.
void Screen::DrawContent() {
    Renderer& renderer = Service<Renderer>();
    renderer.SetTarget(nullptr);
    renderer.Clear(Color::Black());
    for (const Handle<Camera>& camera : Camera::ScreenCameras())
        if (camera)
            camera->Render();
    DrawOverlays();
}

void Screen::DrawOverlays() {
    Renderer& renderer = Service<Renderer>();
    renderer.SetTarget(nullptr);
    // A callback whose owner has died tests false and is dropped here, so owners need not take
    // their overlays off.
    std::erase_if(overlays, [](const auto& overlay) { return !overlay; });
    // Runs over a copy, so that an overlay may call AddOverlay while it draws; the new one first
    // draws in the next pass.
    for (const auto& overlay : std::vector(overlays))
        Log::Guard([&] { overlay(renderer); });
    renderer.Flush();
}

void Screen::SetDrawEvery(int frames) {
    drawEvery = std::max(1, frames);
}

void Screen::DrawFrame() {
    if (!open)
        return;
    // With `drawEvery` 3, the counts 1 and 2 draw only overlays and the third draws everything and
    // starts again. With 1, each frame is drawn in full.
    if (++framesUndrawn < drawEvery) {
        // Nobody sees this frame. Overlays such as the debug panels take their input while they draw, so they still
        // draw, over the last frame.
        DrawOverlays();
        return;
    }
    framesUndrawn = 0;
    DrawContent();
    Service<Renderer>().Present();
}

// Draws afresh whatever `drawEvery` says, overlays included, and leaves the count of undrawn
// frames alone. It reads before any Present, after which SDL no longer promises what the back
// buffer holds.
Image Screen::Capture() {
    DrawContent();
    return Service<Renderer>().ReadPixels();
}
