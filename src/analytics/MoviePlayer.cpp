/*
 * Registers MoviePlayer as a component and describes its image and audioPlayer fields under those
 * names.
 */
#include "analytics/MoviePlayer.h"

#include "platform/audio/Audio.h"
#include "platform/canvas/Graphics.h"
#include "platform/scene/Description.h"

void MoviePlayer::Describe(Description<MoviePlayer>& type) {
    type.Field("image", &MoviePlayer::image).Field("audioPlayer", &MoviePlayer::audioPlayer);
}
REGISTER_COMPONENT(MoviePlayer);
