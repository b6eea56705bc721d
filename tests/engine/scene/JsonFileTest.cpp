#include "engine/scene/JsonFile.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/scene/ContentFiles.h"

namespace sky::test {
namespace {

// The 65th level of lists inside each other: the first entry of each of the 64 around it.
const std::string kInnermost = [] {
  std::string pointer;
  for (int i = 0; i < JsonFile::kMaxDepth; ++i) pointer += "/0";
  return pointer;
}();

// A file read whole (the project settings): a repeated key's last value stands, and what cannot
// be read is told with the file and where.
TEST(JsonFileTest, ASmallFileIsReadWholeOrToldWithWhereItFails) {
  const struct {
    const char* name;
    std::string text;
    const char* pointer;  // of the fault; null: read
    const char* says;     // a part of the fault's message
  } cases[] = {
      {"a repeated key", R"({"k": 1, "j": [true, null], "k": "again"})", nullptr, ""},
      {"a syntax error", "{\"k\": 1,\n  ]", "", "not valid JSON: parse error at line 2, column 3"},
      {"a number too large", "[1,\n 2e400]", "", "the number 2e400 at line 2, column 2 is too large"},
      {"too deep", std::string(JsonFile::kMaxDepth, '[') + "{\"a\": 1}" + std::string(JsonFile::kMaxDepth, ']'),
       kInnermost.c_str(),
       "nests lists and objects more than 64 levels deep"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ContentFault> faults;
    const auto doc = JsonFile::parse(c.text, "settings.json", faults);
    if (!c.pointer) {
      ASSERT_TRUE(doc) << faults.front().text();
      EXPECT_EQ(*doc, ContentJson::parse(R"({"k": "again", "j": [true, null]})"));
      continue;
    }
    ASSERT_FALSE(doc);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].file, "settings.json");
    EXPECT_EQ(faults[0].pointer, c.pointer);
    EXPECT_NE(faults[0].message.find(c.says), std::string::npos) << faults[0].message;
  }
}

TEST(JsonFileTest, OnlyARegularFileWithinTheLimitIsRead) {
  ContentFiles files;
  const auto big = files.write("big.json", "[" + std::string(JsonFile::kMaxBytes, ' ') + "]");
  const struct {
    std::filesystem::path file;
    const char* says;
  } cases[] = {
      {files.dir() / "gone.json", "no such file"},
      {files.dir(), "is a folder, not a regular file"},
      {big, "is larger than 2097152 bytes, the most a content file may be"},
  };
  for (const auto& c : cases) {
    std::vector<ContentFault> faults;
    EXPECT_FALSE(JsonFile::read(c.file, faults)) << c.file;
    ASSERT_EQ(faults.size(), 1u) << c.file;
    EXPECT_EQ(faults[0].file, c.file.string());
    EXPECT_EQ(faults[0].message, c.says);
  }
}

}  // namespace
}  // namespace sky::test
