#pragma once
// Helpers for tests of the stored-settings store: a fresh folder, raw file access, SQL run on
// the file as another program would, and work done in a child process.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace sky::test {

// A fresh folder per test, removed afterwards; tests run in parallel processes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::string readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::string& bytes);

// Runs SQL on the file through a connection of its own; the error text, empty when it worked.
std::string runSql(const std::filesystem::path& file, const std::string& sql);
// PRAGMA integrity_check's first row, or "cannot open".
std::string integrityCheck(const std::filesystem::path& file);

// A database the game made, holding "progress key N" = N for N below count, each row with
// its checksum as the store writes it: enough progress to span many pages.
void fillWithProgress(const std::filesystem::path& db, int count);

// Runs body in a child process and returns its wait status. The child leaves with _exit, so
// nothing of the test runner runs twice.
int inChildProcess(const std::function<int()>& body);
// Runs body in a child process and returns what it wrote (its report), or a note of how it ended.
std::string reportFromChild(const std::function<std::string()>& body);

}  // namespace sky::test
