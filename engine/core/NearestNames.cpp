/*
 * Suggests known names for a mistyped word. didYouMean turns the result of nearestNames into
 * message text, and nearestNames measures the word against the candidates one by one with
 * editDistance.
 */
#include "engine/core/NearestNames.h"

#include <algorithm>
#include <cctype>

namespace sky {

namespace {

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Edits between a and b, case ignored: insertions, deletions, substitutions and swaps of two
// neighbouring letters (optimal string alignment).
std::size_t editDistance(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  // Three rows of the distance table are enough: row i needs row i - 1, and row i - 2 for swaps.
  // For "ab" and "ba" the swap costs before[0] + 1 = 1, where substitutions would cost 2.
  std::vector<std::size_t> before(m + 1), previous(m + 1), current(m + 1);
  for (std::size_t j = 0; j <= m; ++j) previous[j] = j;
  for (std::size_t i = 1; i <= n; ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= m; ++j) {
      const bool same = lower(a[i - 1]) == lower(b[j - 1]);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
      if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
        current[j] = std::min(current[j], before[j - 2] + 1);
    }
    before.swap(previous);
    previous.swap(current);
  }
  // The last swap moved the finished row into previous; with an empty a it still holds the first
  // row, m insertions.
  return previous[m];
}

}  // namespace

std::vector<std::string> nearestNames(std::string_view word, const std::vector<std::string>& candidates,
                                      std::size_t most) {
  // A word of 9 letters allows 3 edits, one of 5 letters allows 1.
  const std::size_t allowed = std::max<std::size_t>(1, word.size() / 3);
  std::vector<std::pair<std::size_t, std::size_t>> close;  // distance, index
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const std::size_t d = editDistance(word, candidates[i]);
    // The word itself is no suggestion, but a candidate differing just in case has distance 0 and
    // sorts first.
    if (d <= allowed && candidates[i] != word) close.emplace_back(d, i);
  }
  std::stable_sort(close.begin(), close.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::string> out;
  for (std::size_t k = 0; k < close.size() && k < most; ++k) out.push_back(candidates[close[k].second]);
  return out;
}

std::string didYouMean(std::string_view word, const std::vector<std::string>& candidates) {
  const auto names = nearestNames(word, candidates);
  if (names.empty()) return {};
  std::string out = " (did you mean ";
  for (std::size_t i = 0; i < names.size(); ++i)
    out += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + ("\"" + names[i] + "\"");
  return out + "?)";
}

}  // namespace sky
