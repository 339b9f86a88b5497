#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

#include <string>

// A reward as three numbers.
struct RewardItem {
    int Id = 0;
    int Number = 0;
    int Time = 0;
};

// A base that keeps its object's placement at hand.
class CachedTransformComponent : public Component {
public:
    Handle<SceneObject> CachedTransform();

private:
    Handle<SceneObject> _cachedTransform;
};

// Destroys its object `time` seconds after each time it is enabled (the next frame for 0).
class AutoDestroy : public Component {
public:
    static void Describe(Description<AutoDestroy>& type);

    float time = 0;

protected:
    void OnEnabled() override;

private:
    void DestroyObject();
};

// Names an object for automated tests with an identifier that stays once given.
class AutomationTestObject : public Component {
public:
    static void Describe(Description<AutomationTestObject>& type);
    // What the editor calls when it adds or resets the component: an empty ID gets a new unique one.
    void Reset();
    static std::string NewGuid();

    std::string ID;
};

// A placeholder kept for the templates that carry it; it does nothing.
class TestCompression : public Component {};
