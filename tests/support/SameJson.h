#pragma once
// Whether two documents are the same to the last bit: the same kinds (an unsigned 5 is not a
// signed 5 nor 5.0), the same doubles bit for bit (so -0.0 differs from 0.0), objects' keys in
// the same order. The library's own == is looser on each of these. Walked with a stack of its
// own, so a deeply nested document (a fuzzer's) cannot exhaust the call stack.
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/scene/ContentJson.h"

namespace sky::test {

inline bool sameJson(const ContentJson& first, const ContentJson& second) {
  std::vector<std::pair<const ContentJson*, const ContentJson*>> left{{&first, &second}};
  while (!left.empty()) {
    const auto [a, b] = left.back();
    left.pop_back();
    if (a->type() != b->type() || a->size() != b->size()) return false;
    switch (a->type()) {
      case ContentJson::value_t::number_float:
        if (std::bit_cast<std::uint64_t>(a->get<double>()) != std::bit_cast<std::uint64_t>(b->get<double>()))
          return false;
        break;
      case ContentJson::value_t::array:
      case ContentJson::value_t::object:
        for (auto x = a->begin(), y = b->begin(); x != a->end(); ++x, ++y) {
          if (a->is_object() && x.key() != y.key()) return false;
          left.emplace_back(&*x, &*y);
        }
        break;
      default:
        if (*a != *b) return false;
        break;
    }
  }
  return true;
}

}  // namespace sky::test
