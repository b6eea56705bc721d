#pragma once
// Stored settings: everything the game remembers between launches, as text key -> int32.
//
// Contract:
// - Reads come from memory (loaded when the store opens); a missing key reads as 0 or the
//   given fallback.
// - Every write updates memory and goes to the database at once, in its own transaction
//   (WAL journal, synchronous=FULL), so a write that returned true survives a crash, a killed
//   process or a power cut. A write of the value the file already holds is not repeated.
// - Bad files never stop the game: a database that cannot be opened or read is moved aside
//   (renamed, never deleted) with one log line, and play continues on defaults. If no database
//   can be created at all, the store runs in memory only and says so.
// - A write that fails is logged (key and file) and returns false; the value still reads back
//   for the rest of the run, and later writes keep trying.
// Main thread only. The Log must outlive the store.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace sky {

class Log;

class StoredSettings {
 public:
  // Creates dir and dir/"settings.db" when missing.
  static std::unique_ptr<StoredSettings> open(const std::filesystem::path& dir, Log& log);
  // Nothing on disk: for tests and runs that must leave no trace.
  static std::unique_ptr<StoredSettings> inMemory(Log& log);
  // $XDG_DATA_HOME/skyguard when that is an absolute path, else $HOME/.local/share/skyguard,
  // else skyguard-data under the working directory.
  static std::filesystem::path defaultDir();

  StoredSettings(const StoredSettings&) = delete;
  StoredSettings& operator=(const StoredSettings&) = delete;
  ~StoredSettings();

  std::int32_t getInt(std::string_view key) const;
  std::int32_t getInt(std::string_view key, std::int32_t fallback) const;
  // False when the value did not reach the database.
  bool setInt(std::string_view key, std::int32_t value);

  // The database file this store uses or tried to use; empty for inMemory().
  const std::filesystem::path& file() const { return file_; }
  // True while writes reach the database file.
  bool persistent() const { return db_ != nullptr; }

 private:
  struct Entry {
    std::int32_t value = 0;
    bool onDisk = false;  // the database holds this value
  };
  enum class Mode { memoryByChoice, memoryAfterFault, database };

  StoredSettings(Log& log, Mode mode) : log_(&log), mode_(mode) {}

  // corrupt and unreadable are faults of the file itself, so it is moved aside; cannotUse is
  // not (busy, read-only, no space, folder not writable), so the file is left as it is.
  enum class OpenResult { ok, corrupt, unreadable, cannotUse };
  struct Outcome {
    OpenResult result = OpenResult::ok;
    std::string why;
  };
  Outcome openFile(bool existed);
  Outcome classify(int code, bool existed) const;
  Outcome loadValues();
  void keepInMemory(std::string_view reason);
  void closeDb();
  bool write(std::string_view key, std::int32_t value);

  Log* log_;
  Mode mode_;
  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::map<std::string, Entry, std::less<>> values_;
};

}  // namespace sky
