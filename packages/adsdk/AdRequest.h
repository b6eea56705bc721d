#pragma once
// What an ad request carries: test devices, targeting and extras. The stand-in network keeps
// the last request of each ad so tests can read what the game asked for.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sky::adsdk {

enum class Gender { Unknown, Male, Female };

struct Birthday {
  int year;
  int month;
  int day;
  bool operator==(const Birthday&) const = default;
};

struct AdRequest {
  // Emulators register under this device identifier.
  static constexpr const char* kSimulator = "SIMULATOR";

  std::vector<std::string> testDevices;
  std::vector<std::string> keywords;
  Gender gender = Gender::Unknown;
  std::optional<Birthday> birthday;
  std::optional<bool> childDirected;
  std::vector<std::pair<std::string, std::string>> extras;

  AdRequest& addTestDevice(std::string id) { return testDevices.push_back(std::move(id)), *this; }
  AdRequest& addKeyword(std::string word) { return keywords.push_back(std::move(word)), *this; }
  AdRequest& setGender(Gender g) { return gender = g, *this; }
  AdRequest& setBirthday(Birthday b) { return birthday = b, *this; }
  AdRequest& tagForChildDirectedTreatment(bool directed) { return childDirected = directed, *this; }
  AdRequest& addExtra(std::string key, std::string value) {
    return extras.emplace_back(std::move(key), std::move(value)), *this;
  }
};

}  // namespace sky::adsdk
