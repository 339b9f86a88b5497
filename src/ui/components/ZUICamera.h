#pragma once

#include "core/ZSingleton.h"
#include "ui/views/ZViewBase.h"

#include <string>
#include <vector>

class Camera;
struct Sprite;
template <class T>
class Description;

// The camera that draws the interface, for code that maps screen points to the UI.
class ZUICamera : public ZSingleton<ZUICamera>, public NeverMadeOnDemand {
public:
    Handle<Camera> UICamera();

protected:
    void OnCreated() override;

private:
    Handle<Camera> _camera;
};

// Shared pictures of the interface, set in the scene; one is made, empty, where the scene has none.
class ZUICommonConfig : public ZSingleton<ZUICommonConfig> {
public:
    struct KeySprite {
        static void Describe(Description<KeySprite>& type);
        std::string name;
        std::string image;
    };

    static void Describe(Description<ZUICommonConfig>& type);

    // The picture of the first shadow of that name; empty when there is none.
    std::string GetClubShadow(const std::string& type) const;

    std::vector<std::string> _clubColorBgs = std::vector<std::string>(5);
    std::vector<std::string> _clubColorIconBgs = std::vector<std::string>(5);
    std::vector<KeySprite> _clubShadows = std::vector<KeySprite>(8);
};

// Widens the scene camera's view on screens narrower than 9:16 held upright, so the scene stays whole.
class AdaptiveScreen : public Component {
public:
    static void Describe(Description<AdaptiveScreen>& type);

    // The narrowest shape shown unscaled: the float nearest 256/455.
    static constexpr float NARROWEST_RATIO = 0.5626374f;

    float standardScreenHeight = 0;
    float standardScreenWidth = 0;
    Handle<Camera> sceneCameras;

protected:
    void OnStarted() override;
};
