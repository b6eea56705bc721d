#pragma once
// A quick reader for the JSON text content files hold, feeding the same events as the JSON
// library's own parser (null, boolean, number_*, string, key, start_/end_object,
// start_/end_array) to a handler of that library's event interface.
//
// It takes exactly what the library takes, into exactly the same values, or gives up: on any
// text it rejects, and on the few it leaves to the library (a byte-order mark, a number too
// small or too large for a double). It never reports an error itself: after GaveUp the caller
// reads the text again with the library, whose messages say where and what went wrong. So the
// quick path decides speed only, never what a file means or what its fault says.
//
// Strings are copied straight from the text when they hold no escape; numbers are read with
// std::from_chars where the standard library has it for doubles (it rounds as the library's
// strtod does), with strtod itself where not. Lists and objects nest on a
// stack of its own, so no text can exhaust the call stack, whatever the handler's limits.
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace sky {

enum class JsonQuick {
  Done,     // the whole text was one value, every event was taken
  Stopped,  // the handler returned false: its own fault, the text up to there was valid
  GaveUp,   // read the text again with the library
};

namespace json_quick {

inline bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isContinuation(unsigned char c, unsigned char low = 0x80, unsigned char high = 0xBF) {
  return c >= low && c <= high;
}

// The length of the well-formed UTF-8 sequence at p (lead byte 0x80 or above), 0 if it is not
// one: no overlong forms, no surrogates, nothing past U+10FFFF.
inline std::size_t utf8Length(const char* p, const char* end) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(p[i]); };
  const std::size_t left = static_cast<std::size_t>(end - p);
  const unsigned char lead = at(0);
  if (lead >= 0xC2 && lead <= 0xDF) return left >= 2 && isContinuation(at(1)) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
    return left >= 3 && isContinuation(at(1), low, high) && isContinuation(at(2)) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
    return left >= 4 && isContinuation(at(1), low, high) && isContinuation(at(2)) && isContinuation(at(3)) ? 4 : 0;
  }
  return 0;
}

inline int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The four hex digits at p as a number, -1 if they are not four hex digits.
inline long hex4(const char* p, const char* end) {
  if (end - p < 4) return -1;
  long v = 0;
  for (int i = 0; i < 4; ++i) {
    const int d = hexValue(p[i]);
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

inline void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The string whose opening quote p has passed; p ends past the closing quote. False if the
// text is not a string the library takes.
inline bool readString(const char*& p, const char* end, std::string& out) {
  // Most strings are plain ASCII with no escape: one copy.
  const char* start = p;
  while (p != end) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
    ++p;
  }
  if (p == end) return false;
  out.assign(start, p);
  while (p != end) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == '"') {
      ++p;
      return true;
    }
    if (c < 0x20) return false;  // control characters must be escaped
    if (c >= 0x80) {
      const std::size_t n = utf8Length(p, end);
      if (n == 0) return false;
      out.append(p, n);
      p += n;
      continue;
    }
    if (c != '\\') {
      out += static_cast<char>(c);
      ++p;
      continue;
    }
    if (++p == end) return false;
    switch (*p++) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        long cp = hex4(p, end);
        if (cp < 0) return false;
        p += 4;
        if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // a low surrogate with no high one
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          // A high surrogate takes the low one that must follow it.
          if (end - p < 2 || p[0] != '\\' || p[1] != 'u') return false;
          const long low = hex4(p + 2, end);
          if (low < 0xDC00 || low > 0xDFFF) return false;
          p += 6;
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, static_cast<std::uint32_t>(cp));
        break;
      }
      default: return false;
    }
  }
  return false;
}

// The double a number's text gives, rounded to nearest; false when it is out of a double's
// range (too large, or too small to be told from zero).
inline bool readDouble(const std::string& token, double& v) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  const auto r = std::from_chars(token.data(), token.data() + token.size(), v);
  return r.ec == std::errc() && r.ptr == token.data() + token.size();
#else
  // This standard library has no from_chars for doubles (the web build's): strtod, as the JSON
  // library reads numbers itself. A locale whose decimal point is not '.' stops it short, which
  // leaves the text to the library.
  errno = 0;
  char* stop = nullptr;
  v = std::strtod(token.c_str(), &stop);
  return errno == 0 && stop == token.c_str() + token.size();
#endif
}

// Reads the number at p, -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?, and hands it on as the
// library would: an integer that fits as a signed (negative) or unsigned (otherwise) 64-bit
// value, else a double. False if the text is not a number or is one left to the library.
template <class Events>
bool readNumber(const char*& p, const char* end, Events& events, bool& taken) {
  const char* start = p;
  if (p != end && *p == '-') ++p;
  if (p == end) return false;
  if (*p == '0') {
    ++p;
  } else if (isDigit(*p)) {
    while (p != end && isDigit(*p)) ++p;
  } else {
    return false;
  }
  bool integer = true;
  if (p != end && *p == '.') {
    integer = false;
    ++p;
    if (p == end || !isDigit(*p)) return false;
    while (p != end && isDigit(*p)) ++p;
  }
  if (p != end && (*p == 'e' || *p == 'E')) {
    integer = false;
    ++p;
    if (p != end && (*p == '+' || *p == '-')) ++p;
    if (p == end || !isDigit(*p)) return false;
    while (p != end && isDigit(*p)) ++p;
  }
  if (integer) {
    if (*start == '-') {
      std::int64_t v = 0;
      if (const auto r = std::from_chars(start, p, v); r.ec == std::errc() && r.ptr == p) {
        taken = events.number_integer(v);
        return true;
      }
    } else {
      std::uint64_t v = 0;
      if (const auto r = std::from_chars(start, p, v); r.ec == std::errc() && r.ptr == p) {
        taken = events.number_unsigned(v);
        return true;
      }
    }
    // Too many digits for 64 bits: the library reads it as a double, as below.
  }
  std::string token(start, p);
  double v = 0;
  // Out of a double's range either way: the library's message, or its own rounding to zero.
  if (!readDouble(token, v)) return false;
  taken = events.number_float(v, token);
  return true;
}

inline bool readWord(const char*& p, const char* end, std::string_view word) {
  if (static_cast<std::size_t>(end - p) < word.size() || std::string_view(p, word.size()) != word) return false;
  p += word.size();
  return true;
}

}  // namespace json_quick

// Reads text as one JSON value into events (see the top of this file).
template <class Events>
JsonQuick quickParseJson(std::string_view text, Events& events) {
  using namespace json_quick;
  const char* p = text.data();
  const char* const end = p + text.size();
  const auto skipSpace = [&] {
    while (p != end && isSpace(*p)) ++p;
  };
  // A byte-order mark is the library's to take or refuse.
  if (p != end && static_cast<unsigned char>(*p) == 0xEF) return JsonQuick::GaveUp;

  std::vector<bool> inObject;  // the lists and objects open around p, innermost last
  std::string s;
  bool wantKey = false;
  for (;;) {
    skipSpace();
    if (p == end) return JsonQuick::GaveUp;
    if (wantKey) {
      wantKey = false;
      if (*p != '"') return JsonQuick::GaveUp;
      ++p;
      if (!readString(p, end, s)) return JsonQuick::GaveUp;
      if (!events.key(s)) return JsonQuick::Stopped;
      skipSpace();
      if (p == end || *p != ':') return JsonQuick::GaveUp;
      ++p;
      continue;
    }
    // A value.
    bool taken = true;
    switch (*p) {
      case '{':
      case '[': {
        const bool object = *p++ == '{';
        // The size is not known before the end (the library passes the same).
        constexpr auto unknown = static_cast<std::size_t>(-1);
        if (!(object ? events.start_object(unknown) : events.start_array(unknown))) return JsonQuick::Stopped;
        skipSpace();
        if (p != end && *p == (object ? '}' : ']')) {
          ++p;
          taken = object ? events.end_object() : events.end_array();
          break;
        }
        inObject.push_back(object);
        wantKey = object;
        continue;
      }
      case '"':
        ++p;
        if (!readString(p, end, s)) return JsonQuick::GaveUp;
        taken = events.string(s);
        break;
      case 't':
        if (!readWord(p, end, "true")) return JsonQuick::GaveUp;
        taken = events.boolean(true);
        break;
      case 'f':
        if (!readWord(p, end, "false")) return JsonQuick::GaveUp;
        taken = events.boolean(false);
        break;
      case 'n':
        if (!readWord(p, end, "null")) return JsonQuick::GaveUp;
        taken = events.null();
        break;
      default:
        if (!readNumber(p, end, events, taken)) return JsonQuick::GaveUp;
        break;
    }
    if (!taken) return JsonQuick::Stopped;
    // After a value: the next entry, or the end of the lists and objects it closes.
    for (;;) {
      skipSpace();
      if (inObject.empty()) return p == end ? JsonQuick::Done : JsonQuick::GaveUp;
      if (p == end) return JsonQuick::GaveUp;
      const bool object = inObject.back();
      if (*p == ',') {
        ++p;
        wantKey = object;
        break;
      }
      if (*p != (object ? '}' : ']')) return JsonQuick::GaveUp;
      ++p;
      inObject.pop_back();
      if (!(object ? events.end_object() : events.end_array())) return JsonQuick::Stopped;
    }
  }
}

}  // namespace sky
