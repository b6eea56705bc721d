#pragma once
// Text from a TrueType font through a glyph atlas: the glyphs of Latin text (ASCII, Latin-1
// and a few signs) baked once into one 8-bit texture, and laid out from UTF-8 into quads with
// wrapping at a width and left, centred or right alignment. Plain C++: the GL side uploads the
// atlas and draws the quads. A character the atlas lacks is drawn as '?'.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace sky {

struct GlyphQuad {
  glm::vec2 min, max;      // screen pixels, origin bottom left
  glm::vec2 uvMin, uvMax;  // in the atlas
};

enum class TextAlign { Left, Center, Right };
enum class TextVertical { Top, Middle, Bottom };

class FontAtlas {
 public:
  static constexpr int kAtlasSize = 1024;
  static constexpr float kBakedPixels = 64.0f;

  // Throws with the path when the font cannot be read.
  explicit FontAtlas(const std::filesystem::path& fontFile);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // The font the game ships with: DejaVu Sans Bold from the system's fonts.
  static std::filesystem::path defaultFont();

  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  // Lays out text in the box (min..max), at pixelSize; appends the quads.
  void layout(std::string_view utf8, float pixelSize, glm::vec2 boxMin, glm::vec2 boxMax, TextAlign align,
              TextVertical vertical, std::vector<GlyphQuad>& out) const;
  // Width of one line of text at pixelSize.
  float lineWidth(std::string_view utf8, float pixelSize) const;

  static std::vector<char32_t> decodeUtf8(std::string_view utf8);
  // The same into out (cleared first), so a frame's text is laid out without allocating.
  static void decodeUtf8(std::string_view utf8, std::vector<char32_t>& out);

 private:
  struct Glyph;
  const Glyph* glyph(char32_t c) const;
  float advance(char32_t c, float scale) const;

  std::vector<std::uint8_t> fontData_;
  std::vector<std::uint8_t> pixels_;
  struct Impl;
  Impl* impl_;
  float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f;  // at kBakedPixels
  // Scratch space of layout, kept between calls.
  struct Line {
    std::size_t begin, end;
    float width;
  };
  mutable std::vector<char32_t> text_;
  mutable std::vector<Line> lines_;
};

}  // namespace sky
