#pragma once

#include "platform/scene/Component.h"

class AudioSource;
class UiImage;
template <class T>
class Description;

// A place in a scene for a film: the picture it would show in and the source its sound would come from. It plays
// nothing by itself, and nothing in the game uses it; it is there for scripts.
class MoviePlayer : public Component {
public:
    static void Describe(Description<MoviePlayer>& type);

    Handle<UiImage> image;
    Handle<AudioSource> audioPlayer;
};
