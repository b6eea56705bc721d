#pragma once
// SocialMedia_Sharing: the Share button. Hands a plain-text message, a subject and a text with
// the game's store link, to the platform's share service, which passes it on to whatever the
// player picks. Both strings go out exactly as set, empty ones included.
#include <string>

#include "engine/core/Component.h"

namespace sky {

class SocialMedia_Sharing : public Component {
  SKY_COMPONENT(SocialMedia_Sharing)
 public:
  std::string AppstoreLink;  // the message text
  std::string name;          // the message subject

  void ShareOnAllAppsInstalled();
};

}  // namespace sky
