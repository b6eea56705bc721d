// A place's text is the JSON pointer the library would write for the same steps.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/JsonPlace.h"

namespace sky::test {
namespace {

TEST(JsonPlaceTest, TextIsTheJsonPointerOfItsSteps) {
  const JsonPlace top;
  EXPECT_EQ(top.text(), "");
  const JsonPlace objects = top / "objects";
  const JsonPlace third = objects / std::size_t{3};
  for (const char* key : {"name", "a/b", "x~y", "~/~1", ""}) {
    const nlohmann::json::json_pointer expected = nlohmann::json::json_pointer("/objects/3") / key;
    EXPECT_EQ((third / key).text(), expected.to_string()) << key;
  }
  // One kept as text goes on from there.
  const JsonPlace kept = JsonPlace::fromText("/objects/3/fields/a~1b");
  EXPECT_EQ((kept / std::size_t{0} / "target").text(), "/objects/3/fields/a~1b/0/target");
}

}  // namespace
}  // namespace sky::test
