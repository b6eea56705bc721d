#pragma once
// The names a mistyped one was probably meant to be, for "did you mean" in messages: a
// component type, a scene, a command-line option. Closeness is the number of letters to add,
// drop, change or swap (case ignored), allowed up to a third of the word's length (at least
// one), so a slip finds its name and an unrelated word finds nothing.
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// The closest candidates, best first (ties in the candidates' order), at most `most`.
std::vector<std::string> nearestNames(std::string_view word, const std::vector<std::string>& candidates,
                                      std::size_t most = 3);

// " (did you mean \"A\" or \"B\"?)", or "" when no candidate is close.
std::string didYouMean(std::string_view word, const std::vector<std::string>& candidates);

}  // namespace sky
