#pragma once

#include "platform/base/Random.h"
#include "platform/base/Ref.h"
#include "platform/base/Signal.h"
#include "platform/base/Tinted.h"
#include "platform/render/Drawable.h"
#include "platform/render/Texture.h"

#include <string>
#include <vector>

// A value picked at random between two ends, both included, for each new particle.
struct FloatRange {
    static void Describe(Description<FloatRange>& type);
    float Pick(RandomSource& random) const { return min == max ? min : random.Range(min, max); }
    // The larger end, as lengths are worked out.
    float Max() const { return std::max(min, max); }

    float min = 1;
    float max = 1;
};

// A number of particles let out at once, `time` seconds into each cycle.
struct ParticleBurst {
    static void Describe(Description<ParticleBurst>& type);

    float time = 0;
    int count = 10;
};

// Sprites that are let out over time, fly, fall, fade and shrink, drawn in one batch. A system runs cycles of
// `duration` seconds after its `startDelay`; a looping one starts the next cycle at once, any other stops letting
// particles out and is over when the last one has died. Its random numbers come from a source seeded from the
// shared one when it plays, so that the same seed gives the same effect.
//
// Operations that take `withChildren` reach the systems below this one too, so that an effect made of several
// plays, stops and clears as one.
class ParticleSystem : public Drawable, public Tinted {
public:
    static void Describe(Description<ParticleSystem>& type);

    // Starts from the beginning of the delay, or goes on after a pause.
    void Play(bool withChildren = true);
    // Keeps the time and the particles where they are.
    void Pause(bool withChildren = true);
    // Stops letting particles out; those alive die in their time, unless cleared as well.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Lets `count` particles out now, playing or not; 0 lets none.
    void Emit(int count);

    bool IsPlaying() const { return state == State::Playing; }
    bool IsPaused() const { return state == State::Paused; }
    // Playing, or with particles still alive.
    bool IsAlive(bool withChildren = true) const;
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    // Seconds since it last started playing, delay included.
    float Time() const { return time; }

    // Runs a paused or stopped system on by hand; a playing one also advances by itself each frame.
    void Simulate(float seconds);

    Color GetColor() const override { return tint; }
    void SetColor(Color value) override { tint = value; }
    void Draw(const DrawContext& context) override;

    // Once each time the system is over: it stopped letting particles out and the last one has died.
    Signal<> finished;

    // A cycle's length in seconds.
    float duration = 1;
    bool loop = false;
    float startDelay = 0;
    bool playOnStart = true;
    // Switches letting particles out by rate and bursts on and off; Emit works either way.
    bool emissionEnabled = true;
    // Particles per second.
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    int maxParticles = 500;

    FloatRange startLifetime{1, 1};
    // World units per second, in a direction within `spreadAngle` degrees of straight up.
    FloatRange startSpeed{1, 1};
    // Side of the sprite in world units.
    FloatRange startSize{0.2f, 0.2f};
    // Degrees per second, each way.
    FloatRange startSpin{0, 0};
    // Each particle takes a colour between the two.
    Color startColor = Color::White();
    Color startColorOther = Color::White();
    float spreadAngle = 360;
    // Particles start anywhere within this distance of the object.
    float radius = 0;
    // World units per second squared, added to the velocity.
    Vec2 gravity{0, 0};
    // Slows particles down: the share of speed lost per second.
    float drag = 0;
    // Colour and size over a particle's life, from birth to death, multiplying its own.
    Color colorAtBirth = Color::White();
    Color colorAtDeath = Color::White().WithAlpha(0);
    float sizeAtBirth = 1;
    float sizeAtDeath = 1;
    // Particles stay where they were let out when the object moves; otherwise they move with it.
    bool worldSpace = true;
    // A soft round dot when none is set.
    Ref<Sprite> sprite;
    // A picture by its content name, used when no sprite is set.
    std::string picture;

    // For components that steer live particles: their positions, in the system's simulation space, and ending one
    // early (it goes at the next step).
    size_t LiveParticleCount() const { return particles.size(); }
    Vec2 ParticlePosition(size_t index) const { return particles.at(index).position; }
    void SetParticlePosition(size_t index, Vec2 position) { particles.at(index).position = position; }
    void EndParticle(size_t index) { particles.at(index).age = particles.at(index).lifetime; }

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    enum class State { Stopped, Playing, Paused };

    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float rotation = 0;
        float spin = 0;
        Color color;
    };

    std::vector<Handle<ParticleSystem>> Systems(bool withChildren);
    void Restart();
    void Step(float seconds);
    void EmitOverCycle(float from, float to);
    void Spawn();
    void Age(float seconds);
    void CheckFinished();
    const Ref<Sprite>& DrawnSprite();

    State state = State::Stopped;
    float time = 0;
    float rateCarry = 0;
    bool emittingOver = false;
    bool wasAlive = false;
    RandomSource random{0};
    std::vector<Particle> particles;
    Color tint;
    Ref<Sprite> loadedPicture;
};
