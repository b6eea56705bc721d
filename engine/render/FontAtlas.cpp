/*
 * Bakes the glyphs of a TrueType font into one 8-bit atlas with stb_truetype and turns UTF-8 text
 * into quads that sample it. The constructor reads the font, takes its line metrics and packs the
 * character ranges; lineWidth and layout then decode text, look glyphs up and scale by pixelSize /
 * kBakedPixels. Both are const yet write the scratch text_, so one atlas must not serve two
 * threads at once.
 */
#include "engine/render/FontAtlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

namespace sky {

struct FontAtlas::Glyph {
  stbtt_packedchar packed;
};

struct FontAtlas::Impl {
  std::map<char32_t, Glyph> glyphs;
};

namespace {

struct Range {
  char32_t first;
  int count;
};
// ASCII, Latin-1, and the few signs the game's texts use (dashes, quotes, ellipsis, arrows,
// bullet, star, check mark).
constexpr Range kRanges[] = {{0x20, 95},   {0xA0, 96},  {0x2013, 2}, {0x2018, 4}, {0x201C, 4},
                             {0x2022, 1},  {0x2026, 1}, {0x2190, 4}, {0x2605, 1}, {0x2713, 1}};

}  // namespace

std::filesystem::path FontAtlas::defaultFont() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"; }

FontAtlas::FontAtlas(const std::filesystem::path& fontFile) : impl_(new Impl) {
  std::ifstream in(fontFile, std::ios::binary);
  fontData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (fontData_.empty() || !stbtt_InitFont(&info, fontData_.data(), 0)) {
    // The destructor does not run when a constructor throws, so impl_ is freed here.
    delete impl_;
    throw std::runtime_error("text: cannot read the font " + fontFile.string() + " (is fonts-dejavu-core installed?)");
  }
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakedPixels);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * scale;
  descent_ = static_cast<float>(descent) * scale;
  lineGap_ = static_cast<float>(gap) * scale;

  pixels_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
  stbtt_pack_context pack;
  // Stride 0 means tightly packed rows; the padding of 2 keeps texture filtering from picking up a
  // neighbouring glyph.
  stbtt_PackBegin(&pack, pixels_.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr);
  stbtt_PackSetOversampling(&pack, 1, 1);
  for (const Range& r : kRanges) {
    std::vector<stbtt_packedchar> chars(static_cast<std::size_t>(r.count));
    stbtt_PackFontRange(&pack, fontData_.data(), 0, kBakedPixels, static_cast<int>(r.first), r.count, chars.data());
    for (int i = 0; i < r.count; ++i) impl_->glyphs[r.first + static_cast<char32_t>(i)] = {chars[static_cast<std::size_t>(i)]};
  }
  stbtt_PackEnd(&pack);
}

FontAtlas::~FontAtlas() { delete impl_; }

std::vector<char32_t> FontAtlas::decodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  decodeUtf8(s, out);
  return out;
}

void FontAtlas::decodeUtf8(std::string_view s, std::vector<char32_t>& out) {
  out.clear();
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // A sequence is cut off when its last byte would lie at or past the end: a three-byte lead at
    // i = 0 in two bytes gives 0 + 2 >= 2. The added 1 lets plain ASCII through at the last byte.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
      out.push_back(U'\uFFFD');  // a stray or cut-off byte
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits, then each further byte adds six: C3 A9 gives 3,
    // then 3 << 6 | 0x29 = 0xE9.
    char32_t cp = extra == 0 ? c : static_cast<char32_t>(c & (0x3F >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((cc >> 6) != 0x2) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(U'\uFFFD');
      // Skip the lead byte only, so a valid character right after a broken sequence is still
      // decoded.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
}

// Never null: '?' lies in the first baked range, so the second lookup succeeds. U+FFFD is not
// baked and so ends up here too.
const FontAtlas::Glyph* FontAtlas::glyph(char32_t c) const {
  auto it = impl_->glyphs.find(c);
  if (it == impl_->glyphs.end()) it = impl_->glyphs.find(U'?');
  return &it->second;
}

float FontAtlas::advance(char32_t c, float scale) const { return glyph(c)->packed.xadvance * scale; }

float FontAtlas::lineWidth(std::string_view utf8, float pixelSize) const {
  const float scale = pixelSize / kBakedPixels;
  float w = 0.0f;
  decodeUtf8(utf8, text_);
  for (char32_t c : text_) w += advance(c, scale);
  return w;
}

void FontAtlas::layout(std::string_view utf8, float pixelSize, glm::vec2 boxMin, glm::vec2 boxMax, TextAlign align,
                       TextVertical vertical, std::vector<GlyphQuad>& out) const {
  const float scale = pixelSize / kBakedPixels;
  const float maxWidth = boxMax.x - boxMin.x;
  decodeUtf8(utf8, text_);
  const std::vector<char32_t>& text = text_;

  // Break into lines: at line feeds, and before a word that would pass the box's width.
  std::vector<Line>& lines = lines_;
  lines.clear();
  std::size_t lineStart = 0, lastSpace = std::string::npos;
  float width = 0.0f, widthAtSpace = 0.0f;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'\n') {
      lines.push_back({lineStart, i, width});
      lineStart = i + 1, width = 0.0f, lastSpace = std::string::npos;
      continue;
    }
    if (c == U' ') lastSpace = i, widthAtSpace = width;
    width += advance(c, scale);
    // Break at the last space of this line. Without one, a word wider than the box runs on past
    // its edge.
    if (width > maxWidth && lastSpace != std::string::npos && lastSpace > lineStart) {
      lines.push_back({lineStart, lastSpace, widthAtSpace});
      lineStart = lastSpace + 1;
      // Carry over what follows the space. With advances of 10 and a box of 60, "abc defg" passes
      // at 'f' with width 70; the line "abc" takes 30, the space 10, and "def" starts the next
      // line at 30.
      width -= widthAtSpace + advance(U' ', scale);
      lastSpace = std::string::npos;
    }
  }
  lines.push_back({lineStart, text.size(), width});

  const float lineHeight = (ascent_ - descent_ + lineGap_) * scale;
  // descent_ is negative, so lineHeight adds it; the gap after the last line is taken off again.
  const float blockHeight = lineHeight * static_cast<float>(lines.size()) - lineGap_ * scale;
  float top = boxMax.y;  // y grows upwards
  // Box 0 to 100 with a block of 40 puts the top at 70 and the bottom at 30.
  if (vertical == TextVertical::Middle) top = (boxMin.y + boxMax.y + blockHeight) * 0.5f;
  if (vertical == TextVertical::Bottom) top = boxMin.y + blockHeight;

  for (std::size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    float x = boxMin.x;
    if (align == TextAlign::Center) x = (boxMin.x + boxMax.x - line.width) * 0.5f;
    if (align == TextAlign::Right) x = boxMax.x - line.width;
    const float baseline = top - ascent_ * scale - lineHeight * static_cast<float>(l);
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const stbtt_packedchar& g = glyph(text[i])->packed;
      // Glyphs without pixels, such as the space, give no quad but still move x on.
      if (g.x1 > g.x0) {
        const float inv = 1.0f / kAtlasSize;
        // stb's offsets grow downwards, so yoff2 is the lower edge here, and the lower edge takes
        // the larger atlas row y1.
        out.push_back({{x + g.xoff * scale, baseline - g.yoff2 * scale},
                       {x + g.xoff2 * scale, baseline - g.yoff * scale},
                       {g.x0 * inv, g.y1 * inv},
                       {g.x1 * inv, g.y0 * inv}});
      }
      x += g.xadvance * scale;
    }
  }
}

}  // namespace sky
