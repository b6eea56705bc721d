#pragma once
// What the stored-settings store knows about its database file, below the store's own rules:
// the header and size checks made before SQLite opens a file, the checksum each row carries,
// reading the rows of a connection, and SQLite's messages folded to one line.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sky::settings_file {

// A prepared statement, finalized when it goes out of scope; the connection closes lazily
// (close_v2), so a failure path can close it while one of these is still alive.
struct Statement {
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();
  sqlite3_stmt* stmt = nullptr;
};

// The format this game writes (PRAGMA user_version): 0 is the first one, rows without a
// checksum; 1 adds a checksum to each row and the file's identity.
constexpr int kFormat = 1;

// Why the file's own header or size says it is damaged, or nothing. Checked before SQLite reads
// it: SQLite takes a damaged header for a read-only or a foreign file, and does not notice a
// file cut short by a few bytes.
std::optional<std::string> headerProblem(const std::filesystem::path& file);

// A row's checksum: its key and value, bound to the file's identity, so a row that another
// database's journal put in its place fails too.
std::int64_t rowChecksum(std::int64_t identity, std::string_view key, std::int64_t value);

struct Rows {
  std::map<std::string, std::int64_t, std::less<>> good;
  std::vector<std::string> bad;     // keys whose row fails its checksum, or has none
  std::vector<std::string> notes;   // rows left out for another reason (not text, not integer)
  bool complete = false;            // every row was read
  int code = 0;                     // SQLite's result when not complete
};
// The rows of the settings table, each checked against its checksum when the file has them.
Rows readRows(sqlite3* db);
// True when the settings table has a checksum column (format 1 on).
bool hasChecksumColumn(sqlite3* db);
// The file's identity, when it has one.
std::optional<std::int64_t> identity(sqlite3* db);

// The rows of the database file alone, journal left out, read from a copy in memory (with the
// header's version bytes set right, which is all a damaged header usually needs).
Rows readMainFileAlone(const std::filesystem::path& file, std::optional<std::int64_t>* identityOut = nullptr);

// Many lines (an integrity check lists every problem) as one, shortened past a few problems.
std::string oneLine(std::string_view text);

}  // namespace sky::settings_file
