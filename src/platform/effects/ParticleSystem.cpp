/*
 * Simulates and draws short-lived sprites. Unless paused, OnFrame passes the frame's time to Step,
 * which moves and removes particles in Age, then, if playing, has EmitOverCycle call Spawn for
 * what is due, and last lets CheckFinished report the end. A run that does not loop ends in two
 * stages: emittingOver is set when its cycle is through, and the state becomes Stopped once no
 * particle is left. Draw turns the particles into one list of triangles.
 */
#include "platform/effects/ParticleSystem.h"

#include "platform/base/Time.h"
#include "platform/effects/Pictures.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"

#include <cmath>
#include <numbers>

void FloatRange::Describe(Description<FloatRange>& type) {
    type.Field("min", &FloatRange::min).Field("max", &FloatRange::max);
}

void ParticleBurst::Describe(Description<ParticleBurst>& type) {
    type.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
}

void ParticleSystem::Describe(Description<ParticleSystem>& type) {
    type.Field("sortingLayer", &ParticleSystem::sortingLayer)
        .Field("sortingOrder", &ParticleSystem::sortingOrder)
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("startDelay", &ParticleSystem::startDelay)
        .Field("playOnStart", &ParticleSystem::playOnStart)
        .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startSpin", &ParticleSystem::startSpin)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("startColorOther", &ParticleSystem::startColorOther)
        .Field("spreadAngle", &ParticleSystem::spreadAngle)
        .Field("radius", &ParticleSystem::radius)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("drag", &ParticleSystem::drag)
        .Field("colorAtBirth", &ParticleSystem::colorAtBirth)
        .Field("colorAtDeath", &ParticleSystem::colorAtDeath)
        .Field("sizeAtBirth", &ParticleSystem::sizeAtBirth)
        .Field("sizeAtDeath", &ParticleSystem::sizeAtDeath)
        .Field("worldSpace", &ParticleSystem::worldSpace)
        .Field("picture", &ParticleSystem::picture);
}
REGISTER_COMPONENT(ParticleSystem);

std::vector<Handle<ParticleSystem>> ParticleSystem::Systems(bool withChildren) {
    if (!withChildren)
        return {Handle<ParticleSystem>(this)};
    return GetObject()->GetComponentsInChildren<ParticleSystem>(Search::IncludeInactive);
}

void ParticleSystem::Play(bool withChildren) {
    for (const Handle<ParticleSystem>& system : Systems(withChildren)) {
        // A paused system goes on where it was and a playing one is left alone. Restart does not
        // remove particles still alive from an earlier run.
        if (system->state == State::Stopped)
            system->Restart();
        system->state = State::Playing;
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (const Handle<ParticleSystem>& system : Systems(withChildren))
        if (system->state == State::Playing)
            system->state = State::Paused;
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    for (const Handle<ParticleSystem>& system : Systems(withChildren)) {
        system->state = State::Stopped;
        if (clear)
            system->particles.clear();
        // Comes after the state and the particles have changed, as it reports nothing for a system
        // that plays or has particles. Without clear, the report comes from a later step.
        system->CheckFinished();
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (const Handle<ParticleSystem>& system : Systems(withChildren)) {
        system->particles.clear();
        system->CheckFinished();
    }
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        Spawn();
    wasAlive = wasAlive || !particles.empty();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (state == State::Playing || !particles.empty())
        return true;
    if (!withChildren)
        return false;
    for (const Handle<ParticleSystem>& system :
         GetObject()->GetComponentsInChildren<ParticleSystem>(Search::IncludeInactive))
        if (system.Get() != this && system->IsAlive(false))
            return true;
    return false;
}

void ParticleSystem::Simulate(float seconds) {
    Step(seconds);
}

void ParticleSystem::OnStarted() {
    if (playOnStart && state == State::Stopped)
        Play(false);
}

void ParticleSystem::OnFrame() {
    // A stopped system is stepped too, so that its remaining particles age and die.
    if (state != State::Paused)
        Step(Time::Delta());
}

void ParticleSystem::Restart() {
    time = 0;
    rateCarry = 0;
    emittingOver = false;
    random = RandomSource(Random::Bits());
}

void ParticleSystem::Step(float seconds) {
    if (seconds <= 0)
        return;
    // Ageing comes before letting out, so that a new particle starts at age 0 and is not moved by
    // the step that made it.
    Age(seconds);
    if (state == State::Playing) {
        // Both times count from the end of the delay. With a startDelay of 0.5, a time of 0.4 and
        // a step of 0.2 they are -0.1 and 0.1, and the part below 0 is cut off.
        const float from = time - startDelay;
        time += seconds;
        const float to = time - startDelay;
        if (to > 0 && !emittingOver)
            EmitOverCycle(std::max(from, 0.f), to);
        // Has to come before CheckFinished, which holds back the report while the system is
        // playing.
        if (emittingOver && particles.empty())
            state = State::Stopped;
    }
    CheckFinished();
}

// Lets out what the rate and the bursts call for between two times since the end of the delay, cycle by cycle.
void ParticleSystem::EmitOverCycle(float from, float to) {
    // The least length keeps a duration of 0 from dividing by zero below.
    const float cycle = std::max(duration, 1e-3f);
    // Counted as a whole number, so that rounding at a cycle's end can never hold the loop in place.
    for (int index = static_cast<int>(std::floor(from / cycle));; ++index) {
        if (!loop && index > 0) {
            emittingOver = true;
            return;
        }
        const float cycleStart = static_cast<float>(index) * cycle;
        const float cycleEnd = cycleStart + cycle;
        // The part of the step inside this cycle. Looping with a duration of 1, a step from 0.9 to
        // 2.1 is taken as 0.9 to 1, 1 to 2 and 2 to 2.1.
        const float start = std::max(from, cycleStart);
        const float end = std::min(to, cycleEnd);
        if (emissionEnabled && end > start) {
            // Fractions carry over between steps: at 10 per second, steps of 0.016 add 0.16 each,
            // so the seventh reaches 1.12, lets one out and keeps 0.12.
            rateCarry += rateOverTime * (end - start);
            for (; rateCarry >= 1; rateCarry -= 1)
                Spawn();
            for (const ParticleBurst& burst : bursts) {
                const float at = cycleStart + burst.time;
                // The start counts and the end does not, so a burst on the border of two steps
                // goes off once. One timed at the cycle's length or later never does.
                if (at >= start && at < end)
                    for (int i = 0; i < burst.count; ++i)
                        Spawn();
            }
        }
        if (!loop && to >= cycleEnd) {
            emittingOver = true;
            return;
        }
        if (to <= cycleEnd)
            return;
    }
}

void ParticleSystem::Spawn() {
    // A full system drops the new particle, and nothing makes up for it later.
    if (static_cast<int>(particles.size()) >= maxParticles)
        return;
    Particle particle;
    // 90 degrees is straight up, so a spreadAngle of 60 gives 60 to 120. Adding or reordering
    // random draws in this method changes what a given seed produces.
    const float degrees = 90 + random.Range(-spreadAngle / 2, spreadAngle / 2);
    const float angle = degrees * std::numbers::pi_v<float> / 180;
    const Vec2 direction(std::cos(angle), std::sin(angle));
    // Area grows with the square of the distance, so the root spreads particles evenly over the
    // disc: a value of 0.25 lands at half the radius.
    const Vec2 offset = direction * (radius > 0 ? radius * std::sqrt(random.Value()) : 0.f);
    particle.velocity = direction * startSpeed.Pick(random);
    // Kept above 0 because Draw divides by it.
    particle.lifetime = std::max(startLifetime.Pick(random), 1e-3f);
    particle.size = startSize.Pick(random);
    particle.spin = startSpin.Pick(random) * (random.Range(0, 2) == 0 ? 1.f : -1.f);
    particle.rotation = random.Range(0.f, 360.f);
    particle.color = Color::Lerp(startColor, startColorOther, random.Value());
    if (worldSpace) {
        const Vec3 place = GetObject()->LocalToWorld(Vec3(offset, 0));
        particle.position = Vec2(place);
    } else {
        particle.position = offset;
    }
    particles.push_back(particle);
    wasAlive = true;
}

void ParticleSystem::Age(float seconds) {
    for (Particle& particle : particles) {
        particle.age += seconds;
        particle.velocity += gravity * seconds;
        // Held at 0 so that a long step halts the particle instead of turning it back: a drag of 5
        // over 0.3 seconds would give a factor of -0.5.
        if (drag > 0)
            particle.velocity *= std::max(0.f, 1 - drag * seconds);
        particle.position += particle.velocity * seconds;
        particle.rotation += particle.spin * seconds;
    }
    // Removal moves later particles down, so an index used with ParticlePosition or EndParticle
    // holds only until the next step or clearing.
    std::erase_if(particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
}

void ParticleSystem::CheckFinished() {
    if (!wasAlive || state == State::Playing || !particles.empty())
        return;
    // Lowered before the dispatch, so that a listener that stops or clears the system again does
    // not cause a second report.
    wasAlive = false;
    finished.Dispatch();
}

const Ref<Sprite>& ParticleSystem::DrawnSprite() {
    if (sprite)
        return sprite;
    if (!picture.empty() && !loadedPicture) {
        // Templates name pictures as "picture:effects/sparkle", which the content build checks.
        constexpr std::string_view prefix = "picture:";
        const std::string_view name =
            picture.starts_with(prefix) ? std::string_view(picture).substr(prefix.size()) : std::string_view(picture);
        loadedPicture = LoadPictureSprite(name);
        // Forgetting the name keeps a failed load from being tried and logged again at each draw.
        // It has to wait until after the load, as name points into picture.
        if (!loadedPicture)
            picture.clear();
    }
    return loadedPicture ? loadedPicture : SoftDot();
}

void ParticleSystem::Draw(const DrawContext& context) {
    if (particles.empty() || tint.a <= 0)
        return;
    const Ref<Sprite>& drawn = DrawnSprite();
    Texture* texture = drawn->texture.get();
    const Vec2 textureSize(static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    const Vec2 uvLow = Vec2(drawn->rect.x, drawn->rect.y) / textureSize;
    const Vec2 uvHigh = uvLow + Vec2(drawn->rect.width, drawn->rect.height) / textureSize;
    // World-space particles already hold world positions; the others are kept relative to the
    // object and follow it here.
    const Mat4 toWorld = worldSpace ? Mat4(1) : GetObject()->WorldMatrix();
    // A particle's size is its height, and the width follows the sprite's shape: 64 by 32 pixels
    // at a size of 0.2 is drawn 0.4 wide.
    const float aspect = drawn->rect.height > 0 ? drawn->rect.width / drawn->rect.height : 1;

    std::vector<Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(particles.size() * 4);
    indices.reserve(particles.size() * 6);
    for (const Particle& particle : particles) {
        const float life = particle.age / particle.lifetime;
        const float side = particle.size * (sizeAtBirth + (sizeAtDeath - sizeAtBirth) * life);
        const Color color = tint * particle.color * Color::Lerp(colorAtBirth, colorAtDeath, life);
        if (side <= 0 || color.a <= 0)
            continue;
        const float angle = particle.rotation * std::numbers::pi_v<float> / 180;
        const Vec2 across = Vec2(std::cos(angle), std::sin(angle)) * (side * aspect / 2);
        const Vec2 up = Vec2(-std::sin(angle), std::cos(angle)) * (side / 2);
        // Skipped particles add no vertices, so the index comes from the list: the third quad
        // drawn starts at 8 and uses 8, 9, 10 and 8, 10, 11.
        const int first = static_cast<int>(vertices.size());
        const auto corner = [&](Vec2 offset, Vec2 uv) {
            const Vec3 world = TransformPoint(toWorld, Vec3(particle.position + offset, 0));
            vertices.push_back({context.ToPixels(world), color, uv});
        };
        // Texture rows run downwards, world y upwards.
        corner(-across + up, uvLow);
        corner(across + up, {uvHigh.x, uvLow.y});
        corner(across - up, uvHigh);
        corner(-across - up, {uvLow.x, uvHigh.y});
        for (const int index : {0, 1, 2, 0, 2, 3})
            indices.push_back(first + index);
    }
    context.renderer.DrawTriangles(texture, vertices, indices);
}
