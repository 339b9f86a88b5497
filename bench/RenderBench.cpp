/*
 * Compares the engine's frame loop with a minimal SDL loop, and separately measures how much
 * processor time a still screen takes under the main loop. For the comparison, Place and
 * SpritePicture serve both sides, so that each draws the same picture along the same paths:
 * BareLoop copies the sprites directly, while BuildSpriteScene makes scene objects that Wanderer
 * components move. The comparison reports an error when the engine's time exceeds the allowed
 * ratio.
 */
#include "platform/base/Application.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/Scheduler.h"
#include "platform/base/Service.h"
#include "platform/render/Camera.h"
#include "platform/render/MainLoop.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Shapes.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <ctime>

namespace {

constexpr int spriteCount = 300;
constexpr int screenWidth = 1280;
constexpr int screenHeight = 720;
constexpr int spritePixels = 48;
constexpr int framesPerMeasure = 60;
// Ours may cost this much more than a bare loop.
constexpr double allowedRatio = 1.3;

// Where sprite `i` is in frame `frame`, in pixels from the top-left.
SDL_FPoint Place(int i, int frame) {
    // The index shifts the phase, so the sprites follow each other: sprite 1 at frame 0 is where
    // sprite 0 arrives at frame 20, as 20 × 0.05 = 1.
    const float t = frame * 0.05f + i;
    // The swing leaves a margin that keeps sprites wholly on screen. Across, it is 640 - 48 = 592
    // around 640, less 24 for half a sprite, so the left edge stays between 24 and 1208.
    return {screenWidth / 2.f + std::cos(t * 0.7f) * (screenWidth / 2.f - spritePixels) - spritePixels / 2.f,
            screenHeight / 2.f + std::sin(t * 1.3f) * (screenHeight / 2.f - spritePixels) - spritePixels / 2.f};
}

Image SpritePicture() {
    return Shapes::RoundedRect(spritePixels, spritePixels, spritePixels / 4, 1.5f);
}

// SDL alone: a software renderer drawing the sprites one copy each.
class BareLoop {
public:
    BareLoop() {
        // The software renderer draws into this surface, so the surface has to exist first and be
        // freed last.
        surface = SDL_CreateRGBSurfaceWithFormat(0, screenWidth, screenHeight, 32, SDL_PIXELFORMAT_ABGR8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        const Image picture = SpritePicture();
        texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, spritePixels, spritePixels);
        // The last argument is the length of a row in bytes: 48 pixels of 4 bytes make 192.
        SDL_UpdateTexture(texture, nullptr, picture.Data(), spritePixels * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    ~BareLoop() {
        // This also frees the renderer's textures, so the texture needs no call of its own.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    void Frame() {
        SDL_SetRenderDrawColor(renderer, 247, 239, 220, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < spriteCount; ++i) {
            const SDL_FPoint at = Place(i, frame);
            const SDL_FRect place{at.x, at.y, float(spritePixels), float(spritePixels)};
            // This tint and the clear colour above repeat those in BuildSpriteScene; change them
            // together, or the two loops no longer draw the same.
            SDL_SetTextureColorMod(texture, 47, 143, 136);
            SDL_RenderCopyF(renderer, texture, nullptr, &place);
        }
        SDL_RenderPresent(renderer);
        ++frame;
    }

private:
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    int frame = 0;
};

// Moves its sprite along the same path as the bare loop's.
class Wanderer : public Component {
public:
    int index = 0;

protected:
    void OnFrame() override {
        // Place gives the top-left corner, hence the half sprite added below to reach the centre.
        // The y axis flips, as pixels count downwards and world units upwards: a corner at (616,
        // 336) becomes the world's origin.
        const SDL_FPoint at = Place(index, frame++);
        // Pixels from the top-left to world units, at 100 pixels per unit around the centre.
        GetObject()->localPosition = {(at.x + spritePixels / 2.f - screenWidth / 2.f) / 100,
                                      (screenHeight / 2.f - at.y - spritePixels / 2.f) / 100, 0};
    }

private:
    int frame = 0;
};

void BuildSpriteScene() {
    Service<Screen>().Open({"bench", {screenWidth, screenHeight}, false, true});
    const Handle<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    // Half the visible height in world units: 720 / 200 = 3.6, so 7.2 units at 100 pixels each
    // fill the 720 rows and the picture is drawn at its own size.
    camera->orthographicSize = screenHeight / 200.f;
    camera->clearColor = Color::FromBytes(247, 239, 220);
    // One sprite and texture serve all the objects, as the bare loop reuses its single texture.
    const Ref<Sprite> sprite = Sprite::Whole(MakeRef<Texture>(SpritePicture()), 100);
    for (int i = 0; i < spriteCount; ++i) {
        const Handle<SceneObject> object = SceneObject::Create("sprite");
        const Handle<SpriteRenderer> renderer = object->AddComponent<SpriteRenderer>();
        renderer->sprite = sprite;
        renderer->color = Color::FromBytes(47, 143, 136);
        object->AddComponent<Wanderer>()->index = i;
    }
}

// Returns the wall time of all framesPerMeasure calls together, not of one frame.
template <class Frame>
double SecondsFor(Frame&& frame) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < framesPerMeasure; ++i)
        frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Both loops alternately in one run, so that the machine's load falls on both alike.
void MovingSpritesAgainstBareSdl(benchmark::State& state) {
    BareLoop bare;
    BuildSpriteScene();
    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        theirs += SecondsFor([&] { bare.Frame(); });
        ours += SecondsFor([] { FrameLoop::RunFrame(); });
    }
    state.counters["ratio"] = ours / theirs;
    // Five iterations of 60 frames make 300 frames a side, so a total of 1.5 seconds comes out as
    // 5 ms per frame.
    state.counters["ours_ms_per_frame"] = ours * 1000 / (framesPerMeasure * state.iterations());
    state.counters["bare_ms_per_frame"] = theirs * 1000 / (framesPerMeasure * state.iterations());
    if (ours / theirs > allowedRatio)
        state.SkipWithError(fmt::format("{:.2f} times a bare loop", ours / theirs).c_str());
    ResetServices();
}
BENCHMARK(MovingSpritesAgainstBareSdl)->Iterations(5)->Unit(benchmark::kMillisecond);

// Processor time of the whole process with its threads added together, so it can grow faster than
// the wall clock.
double CpuSeconds() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return time.tv_sec + time.tv_nsec / 1e9;
}

// A still screen under the main loop: the share of one core it keeps busy, which sleeping to the cap keeps small.
void IdleScreenCpuPerWallSecond(benchmark::State& state) {
    Service<Screen>().Open({"bench", {screenWidth, screenHeight}, false, true});
    SceneObject::Create("Camera")->AddComponent<Camera>()->clearColor = Color::FromBytes(247, 239, 220);
    Service<Application>().frameRateCap = static_cast<int>(state.range(0));
    const Handle<SceneObject> timer = SceneObject::Create("timer");
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        // Has to be scheduled before MainLoop::Run, which holds this thread until the timer calls
        // Quit one real second later.
        Scheduler::Delay(1, {timer.Get(), [] { Service<Application>().Quit(); }}, TimeBase::Real);
        const double cpuStart = CpuSeconds();
        const auto wallStart = std::chrono::steady_clock::now();
        MainLoop::Run();
        cpu += CpuSeconds() - cpuStart;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    }
    // A value of 0.05 means that one core was busy for 5% of the time.
    state.counters["cpu_per_wall_second"] = cpu / wall;
    ResetServices();
}
BENCHMARK(IdleScreenCpuPerWallSecond)->Arg(30)->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
