#pragma once
// A content folder of its own for a test, in a fresh temporary directory that goes when the
// test ends: write scene, part and template files, then load them.
#include <filesystem>
#include <string>

namespace sky::test {

class ContentFiles {
 public:
  ContentFiles();
  ~ContentFiles();
  ContentFiles(const ContentFiles&) = delete;
  ContentFiles& operator=(const ContentFiles&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  // Writes text to dir()/relative, making the folders on the way.
  std::filesystem::path write(const std::string& relative, const std::string& text) const;
  std::string read(const std::string& relative) const;
  // Any file, whole.
  static std::string readFile(const std::filesystem::path& file);
  // A copy of a whole folder (the shipped content) under dir()/relative.
  std::filesystem::path copyFrom(const std::filesystem::path& from, const std::string& relative) const;

 private:
  std::filesystem::path dir_;
};

}  // namespace sky::test
