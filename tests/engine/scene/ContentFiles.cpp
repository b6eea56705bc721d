/*
 * Gives a test a temporary folder that lives as long as the object, with helpers that resolve
 * relative paths inside it.
 */
#include "tests/engine/scene/ContentFiles.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sky::test {

ContentFiles::ContentFiles() {
  std::string pattern = (std::filesystem::temp_directory_path() / "skyguard-content-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so it needs the string's own writable buffer.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  dir_ = pattern;
}

ContentFiles::~ContentFiles() {
  // The error_code overload reports failure without throwing, which would end the program from a
  // destructor.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::filesystem::path ContentFiles::write(const std::string& relative, const std::string& text) const {
  const auto path = dir_ / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::string ContentFiles::read(const std::string& relative) const { return readFile(dir_ / relative); }

std::string ContentFiles::readFile(const std::filesystem::path& file) {
  // A file that cannot be opened gives an empty string, just like an empty file.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::filesystem::path ContentFiles::copyFrom(const std::filesystem::path& from, const std::string& relative) const {
  const auto to = dir_ / relative;
  std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
  return to;
}

}  // namespace sky::test
