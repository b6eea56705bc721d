#pragma once
// A fault in a content file: which file, where in it (a JSON pointer such as
// "/objects/2/components/0/fields/FPickCube"; empty for the file as a whole) and what is wrong.
#include <string>
#include <vector>

namespace sky {

struct ContentFault {
  std::string file;
  std::string pointer;
  std::string message;

  // "content/scenes/Gameplay.json: /objects/0/name: ..."
  std::string text() const;
};

// One fault a line.
std::string faultLines(const std::vector<ContentFault>& faults);

}  // namespace sky
