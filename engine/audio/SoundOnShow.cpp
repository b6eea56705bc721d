/*
 * Compares each watched object's visibility with the previous frame and sounds the AudioSource
 * beside it on a change. awake() takes the starting state, so it must run before update().
 */
#include "engine/audio/SoundOnShow.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

namespace sky {

SKY_DESCRIBE(SoundOnShow, d) { SKY_FIELD(d, watch); }

namespace {

bool shownNow(const ObjectRef& o) { return o && o->activeInHierarchy(); }

}  // namespace

void SoundOnShow::awake() {
  source_ = object().getComponent<AudioSource>();
  if (source_ == nullptr) throw MissingReference("no AudioSource on its object to sound");
  shown_.clear();
  // One entry per watched object, in the same order; watch must keep its size from here on.
  for (const ObjectRef& o : watch) shown_.push_back(shownNow(o));
}

void SoundOnShow::update() {
  if (source_ == nullptr) return;  // said when it woke
  bool anyShown = false;
  bool newlyShown = false;
  for (std::size_t i = 0; i < watch.size(); ++i) {
    const bool now = shownNow(watch[i]);
    newlyShown = newlyShown || (now && !shown_[i]);
    anyShown = anyShown || now;
    shown_[i] = now;
  }
  // A loop follows the present state, so objects shown from the start do set it off. Otherwise
  // several appearing in one frame share a single one-shot.
  if (source_->loop) {
    if (anyShown && !source_->isPlaying()) source_->play();
    if (!anyShown && source_->isPlaying()) source_->stop();
  } else if (newlyShown) {
    source_->playOneShot();
  }
}

}  // namespace sky
