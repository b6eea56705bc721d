// skyguard: the game. Until scenes and drawing exist it runs headless and says so.
#include <cstdio>

#include "engine/core/Runtime.h"

int main() {
  sky::Runtime runtime;
  runtime.log().line("skyguard: no window yet, running headless");
  runtime.runFrames(60);
  return 0;
}
