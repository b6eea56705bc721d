/*
 * Plays one clip through an audio source, called directly or as a handler.
 */
#include "objectives/playhorn.h"

namespace sky {

SKY_DESCRIBE(playhorn, d) {
  SKY_FIELD(d, impact);
  SKY_FIELD(d, audio);
  d.handler("playhorn1", &playhorn::playhorn1);
}

void playhorn::playhorn1() { audio->playOneShot(impact, 0.7f); }

}  // namespace sky
