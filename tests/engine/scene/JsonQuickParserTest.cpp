/*
 * Runs the same text through the quick JSON reader and through nlohmann's own parser and compares
 * what comes out. Tests hand one helper a text and a flag telling whether the quick reader should
 * finish it alone. The quick reader feeds the library's own document builder, so a difference
 * points at the reading and not at the building. The lists mark the border between the two:
 * well-formed text is taken, while refused text and a few valid but awkward ones are left to the
 * library.
 */
#include "engine/scene/JsonQuickParser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/scene/ContentJson.h"
#include "game/GameSetup.h"
#include "tests/engine/scene/ContentFiles.h"
#include "tests/support/SameJson.h"

namespace sky::test {
namespace {

using Builder = nlohmann::detail::json_sax_dom_parser<ContentJson>;

// The document is worth comparing when the outcome is Done; after another outcome it may hold just
// a part of the text's values.
struct Quick {
  JsonQuick outcome;
  ContentJson doc;
};

// The builder writes into q.doc through a reference, so q is made first and has to outlive the
// parse.
Quick quick(std::string_view text) {
  Quick q;
  Builder builder(q.doc);
  q.outcome = quickParseJson(text, builder);
  return q;
}

// Whatever the text, the quick reader either gives the library's document or leaves the text to it.
void expectAgreesWithTheLibrary(std::string_view text, bool takenQuickly) {
  const Quick q = quick(text);
  // With no callback and exceptions off, refused text comes back as a discarded value that the
  // check below can ask about.
  const ContentJson library = ContentJson::parse(text, nullptr, false);
  EXPECT_EQ(q.outcome == JsonQuick::Done, takenQuickly);
  if (q.outcome == JsonQuick::Done) {
    // A failed ASSERT ends this helper but not the test that called it, so the loop goes on to its
    // next text.
    ASSERT_FALSE(library.is_discarded()) << "the quick reader took text the library refuses";
    EXPECT_TRUE(sameJson(q.doc, library)) << q.doc.dump() << " against " << library.dump();
  }
  EXPECT_NE(q.outcome, JsonQuick::Stopped) << "the library's builder never stops";
}

TEST(JsonQuickParserTest, TakesWellFormedTextIntoTheLibrarysValuesBitForBit) {
  for (const std::string_view text : std::initializer_list<std::string_view>{
           R"({"objects": []})",
           " \t\r\n[1, -2, 0, -0, 1.5, -0.0, 1e3, 2E-2, 1.25e+2, 0.1]\n",
           // Integers past 64 bits become doubles; the extremes stay integers.
           "[18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809]",
           "[4.9e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 123456789012345678901234567890]",
           R"(["a\"b\\c\/d\b\f\n\r\t", "\u00e9\u20AC\uD83D\uDE00\u0000"])",
           "[\"\x7f\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf\xed\x9f\xbf\"]",
           R"({"k": 1, "other": [], "k": {"again": true}})",
           R"({"a": {"b": [[], {}, [{}], [[null]]]}, "c": null, "d": true, "e": false, "": ""})",
           R"("just a string")",
           "7",
           "null",
       }) {
    SCOPED_TRACE(text);
    expectAgreesWithTheLibrary(text, true);
  }
}

// The texts holding a zero byte are given an explicit length: from a plain literal the view would
// end at that byte, and "[1]" alone would be taken.
TEST(JsonQuickParserTest, LeavesEverythingElseToTheLibrary) {
  for (const std::string_view text : std::initializer_list<std::string_view>{
           // The library takes these, into values the quick reader leaves to it.
           "\xef\xbb\xbf{}",
           "[1e-400]",
           // The library refuses these, each with its own message.
           "", " ", "{", "[", "[1,]", R"({"a": 1,})", R"({"a" 1})", R"({1: 2})", "{,}", "[,1]",
           "[01]", "[1.]", "[.5]", "[-]", "[1e]", "[1e+]", "[+1]", "[1e400]", "[-1e400]", "NaN", "[Infinity]",
           "tru", "nul", "fals", "[true false]", "{} {}", "[1]]", "[1}", R"({"a": 1])",
           "\"a", "\"a\x01\"", "\"\x80\"", "\"\xc0\xaf\"", "\"\xc1\xbf\"", "\"\xed\xa0\x80\"", "\"\xf4\x90\x80\x80\"",
           "\"\xf5\x80\x80\x80\"", "\"\xe2\x82\"", "\"\xe0\x80\xaf\"", "\"\xf0\x80\x80\xaf\"",
           R"("\uD800")", R"("\uDC00")", R"("\uD800\u0041")", R"("\uD800x")", R"("\u12G4")", R"("\u12")", R"("\x")",
           "// a comment\n{}", std::string_view("[1]\0", 4), std::string_view("\0", 1),
       }) {
    SCOPED_TRACE(text);
    expectAgreesWithTheLibrary(text, false);
  }
}

TEST(JsonQuickParserTest, TakesEveryShippedContentFileAsTheLibraryReadsIt) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(defaultContentDir())) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().string());
    expectAgreesWithTheLibrary(ContentFiles::readFile(entry.path()), true);
    ++files;
  }
  // Without this count a folder with no content files would pass with nothing compared.
  EXPECT_GT(files, 0) << "no content files under " << defaultContentDir();
}

}  // namespace
}  // namespace sky::test
