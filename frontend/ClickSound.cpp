/*
 * Plays the AudioSource on the component's own object, and throws MissingReference when there is
 * none.
 */
#include "frontend/ClickSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

namespace sky {

void playClickSound(const Component& on) {
  auto* source = on.object().getComponent<AudioSource>();
  if (!source) throw MissingReference(on.object().path() + " has no AudioSource to play the click");
  source->play();
}

}  // namespace sky
