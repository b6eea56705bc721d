#pragma once
// Game_Play: the gameplay scene's on-screen panel. Ability buttons come in start/end pairs (the
// plain handler on press, its partner on release: Run/Runfreez, Elactric/Elactricfreez, ...) and
// act on the hero, the active object tagged "Player", looked up afresh by each handler. The
// scene buttons of the pause, completion and failure panels all go through OnClickFunction with
// the button's name. While Force is raised the hero is pushed forward every frame.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ClassWide.h"
#include "engine/core/Component.h"

namespace sky {

class Animator;
class AudioSource;
class RigidBody;

class Game_Play : public Component {
  SKY_COMPONENT(Game_Play)
 public:
  ObjectRef ElectricPartical;
  ObjectRef ElectricPartical1;
  ObjectRef Pause_Penal;
  ObjectRef Effect_image;
  ObjectRef Partical_Effect;
  ObjectRef FlyCamera;
  ObjectRef PlayerCam;
  Ref<AudioSource> current;
  Ref<AudioSource> Elctric;
  ObjectRef WindEffectImage;
  ObjectRef JoyStick_FlyControl;
  ObjectRef lazerEffect;
  float speed = 1000.0f;  // units per second
  // Ability buttons whose images are hidden while flying.
  std::vector<ObjectRef> Button;
  // The hero, found when the component starts.
  ObjectRef rb;

  // Running: the hero is pushed forward every frame.
  static ClassWide<bool> Force;
  // The electric attack is on.
  static ClassWide<bool> CurrentForce;
  // A one-shot request to toggle flight (both fly and flyNot raise it).
  static ClassWide<bool> Fly;
  // Never written.
  static ClassWide<std::int32_t> N;

  void start() override;
  void update() override;

  void fly();
  void flyNot();
  void flyfreez();
  void Elactric();
  void Elactricfreez();
  void kick();
  void kickfreez();
  void Run();
  void Runfreez();
  void LazerOn();
  void LazerOff();
  void Fire();
  void buttonClicked();
  void OnClickFunction(std::string Name);

 private:
  SceneObject& hero() const;
  Animator& heroAnimator() const;
  RigidBody& heroBody() const;
  void setButtonImages(bool enabled);
};

}  // namespace sky
