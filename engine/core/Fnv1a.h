#pragma once
// FNV-1a, 64 bits: a quick hash of bytes that is the same on every machine and build (stored
// rows' checksums, a run's content and state hashes). Words go in as 8 bytes, low byte first.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace sky {

class Fnv1a {
 public:
  void bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      hash_ ^= p[i];
      hash_ *= 1099511628211ull;
    }
  }
  void word(std::uint64_t w) {
    for (int i = 0; i < 8; ++i) {
      hash_ ^= (w >> (8 * i)) & 0xff;
      hash_ *= 1099511628211ull;
    }
  }
  // Its length first, so "ab" + "c" and "a" + "bc" differ.
  void text(std::string_view s) {
    word(s.size());
    bytes(s.data(), s.size());
  }
  void number(float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    word(bits);
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace sky
