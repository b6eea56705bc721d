/*
 * Hands the two scene-set strings to the platform's share call when the button's handler runs,
 * subject first and text second.
 */
#include "frontend/SocialMedia_Sharing.h"

#include "engine/runtime/Runtime.h"
#include "engine/platform/PlatformServices.h"

namespace sky {

SKY_DESCRIBE(SocialMedia_Sharing, d) {
  SKY_FIELD(d, AppstoreLink);
  SKY_FIELD(d, name);
  d.handler("ShareOnAllAppsInstalled", &SocialMedia_Sharing::ShareOnAllAppsInstalled);
}

void SocialMedia_Sharing::ShareOnAllAppsInstalled() { runtime().platform().share(name, AppstoreLink); }

}  // namespace sky
