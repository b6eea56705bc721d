#pragma once
// Stored settings: everything the game remembers between launches, as text key -> int32.
//
// Contract:
// - Reads come from memory (loaded when the store opens); a missing key reads as 0 or the
//   given fallback.
// - Every write updates memory and goes to the database at once, in its own transaction
//   (WAL journal, synchronous=FULL), so a write that returned true survives a crash, a killed
//   process or a power cut. A write of the value the store already holds is skipped, in every
//   mode, so a component writing a key every frame costs nothing.
// - Each row carries a checksum bound to the file's identity. At open the file's header and
//   size, SQLite's full integrity check and every checksum are checked; a damaged file is moved
//   aside (renamed, never deleted) with one log line, and the values that still pass their
//   checks are kept in a fresh file. Rows of an earlier install, which have no checksum, are
//   read as they are and given one.
// - A file on storage that cannot be written is read without writing, and play shows its
//   progress, with one message that progress will not be saved. So is a file of a newer
//   format. If no database can be used at all, the store runs in memory only and says so once.
// - A write that fails returns false and is said once per key (and once more when writing
//   works again); the value still reads back for the rest of the run, and is saved with the
//   next write that succeeds, or when the store closes: the held values and that write go in
//   one transaction, and the journal is then folded into the file so the freed space stays free.
// - Anything in the file's place, or its journal's, that is not a regular file (a FIFO, a
//   socket, a device, a folder) is a damaged store: moved aside unread, since opening a FIFO
//   would block the game for ever.
// - A write past the process's file-size limit fails like a full disk instead of ending the
//   game (SIGXFSZ is ignored once a store is open).
// Main thread only. The Log must outlive the store.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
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
  // Every key with its value, in key order: what a run starts from and ends with.
  std::map<std::string, std::int32_t, std::less<>> values() const;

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

  // damaged and unreadable are faults of the file itself, so it is moved aside; readOnly and
  // newerFormat files are read and left as they are; cannotUse is not the file's fault (busy,
  // no space, folder not writable), so it is left as it is.
  enum class OpenResult { ok, damaged, unreadable, readOnly, newerFormat, cannotUse };
  // A FIFO, socket, device or folder in the database's place or its journal's: never opened.
  enum class NotAFileKind { none, database, journal };
  struct Outcome {
    OpenResult result = OpenResult::ok;
    std::string why;
    bool journalIsForeign = false;  // the -wal beside the file belongs to another database
    NotAFileKind notAFile = NotAFileKind::none;
  };
  Outcome openFile(bool existed);
  Outcome classify(int code, bool existed) const;
  Outcome checkAndLoad(bool existed);
  Outcome prepareForWrites(bool hasTable, int format);
  void setAside(const Outcome& outcome);
  bool readWithoutWriting(const Outcome& outcome);
  void keep(const std::map<std::string, std::int64_t, std::less<>>& rows, bool onDisk);
  void keepInMemory(std::string_view reason);
  void closeDb();
  bool write(std::string_view key, std::int32_t value);
  void reportFailedWrite(std::string_view key, std::int32_t value, const std::string& why);
  bool saveHeldValues(std::string_view newKey);

  Log* log_;
  Mode mode_;
  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::int64_t identity_ = 0;
  std::map<std::string, Entry, std::less<>> values_;
  std::set<std::string, std::less<>> toldFailing_;  // keys whose failed write was reported
};

}  // namespace sky
