#include "engine/store/SettingsFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <system_error>

#include "engine/core/Fnv1a.h"

namespace sky::settings_file {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kHeaderSize = 100;
constexpr char kMagic[] = "SQLite format 3";  // and its terminating zero
// A settings file holds a few pages; anything near this is not one of ours.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

std::uint32_t bigEndian(const unsigned char* at, int bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | at[i];
  return value;
}

std::uintmax_t sizeOf(const fs::path& file) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  return ec ? 0 : size;
}

// Page size, or 0 when the header does not give a valid one.
std::uint32_t pageSize(const unsigned char* header) {
  const std::uint32_t size = bigEndian(header + 16, 2);
  if (size == 1) return 65536;
  const bool powerOfTwo = (size & (size - 1)) == 0;
  return size >= 512 && size <= 32768 && powerOfTwo ? size : 0;
}

std::string quoted(const unsigned char* text, int bytes) {
  std::string key = "\"";
  if (text != nullptr) key.append(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
  return key + "\"";
}

bool hasColumn(sqlite3* db, const char* column) {
  Statement info;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM pragma_table_info('settings') WHERE name = ?1", -1, &info.stmt,
                         nullptr) != SQLITE_OK)
    return false;
  sqlite3_bind_text(info.stmt, 1, column, -1, SQLITE_STATIC);
  return sqlite3_step(info.stmt) == SQLITE_ROW;
}

}  // namespace

Statement::~Statement() { sqlite3_finalize(stmt); }

std::optional<std::string> headerProblem(const fs::path& file) {
  const std::uintmax_t size = sizeOf(file);
  if (size == 0) return std::nullopt;  // created, never written: SQLite takes it as empty
  if (size < kHeaderSize) return "it is " + std::to_string(size) + " bytes, shorter than a database header";
  std::array<unsigned char, kHeaderSize> header{};
  std::ifstream in(file, std::ios::binary);
  in.read(reinterpret_cast<char*>(header.data()), header.size());
  if (!in) return std::nullopt;  // unreadable: SQLite says why
  if (!std::equal(kMagic, kMagic + sizeof kMagic, header.begin())) return std::string("it is not a database");
  const std::uint32_t page = pageSize(header.data());
  if (page == 0) {
    return "its header gives a page size of " + std::to_string(bigEndian(header.data() + 16, 2)) +
           ", which no database has: the header is damaged";
  }
  if (header[18] < 1 || header[18] > 2 || header[19] < 1 || header[19] > 2) {
    return "its header names file format versions " + std::to_string(header[18]) + " and " +
           std::to_string(header[19]) + " (this game reads 1 and 2): the header is damaged or of a newer format";
  }
  if (size % page != 0) {
    return "it is " + std::to_string(size) + " bytes, not a whole number of " + std::to_string(page) +
           "-byte pages: cut short or grown by something else";
  }
  // The header's page count is current when it was written with the change counter it holds.
  const std::uint32_t pages = bigEndian(header.data() + 28, 4);
  const bool countCurrent = pages != 0 && bigEndian(header.data() + 24, 4) == bigEndian(header.data() + 92, 4);
  fs::path wal = file;
  wal += "-wal";
  // With a journal to replay, the file may lawfully be behind or ahead of its header until then.
  if (countCurrent && sizeOf(wal) == 0 && size != std::uintmax_t{pages} * page) {
    return "it is " + std::to_string(size) + " bytes but its header counts " + std::to_string(pages) + " pages of " +
           std::to_string(page) + " bytes: cut short or grown by something else";
  }
  return std::nullopt;
}

std::int64_t rowChecksum(std::int64_t identity, std::string_view key, std::int64_t value) {
  // FNV-1a over the identity, the key's length and bytes, and the value.
  Fnv1a hash;
  hash.word(static_cast<std::uint64_t>(identity));
  hash.text(key);
  hash.word(static_cast<std::uint64_t>(value));
  return static_cast<std::int64_t>(hash.value());
}

bool hasChecksumColumn(sqlite3* db) { return hasColumn(db, "checksum"); }

std::optional<std::int64_t> identity(sqlite3* db) {
  Statement select;
  if (sqlite3_prepare_v2(db, "SELECT id FROM store_identity", -1, &select.stmt, nullptr) != SQLITE_OK) return {};
  if (sqlite3_step(select.stmt) != SQLITE_ROW || sqlite3_column_type(select.stmt, 0) != SQLITE_INTEGER) return {};
  return sqlite3_column_int64(select.stmt, 0);
}

namespace {

Rows readRowsInOrder(sqlite3* db, bool backwards) {
  Rows rows;
  // The first format has no checksums: its rows are taken as they are. From format 1 on, a
  // row must carry the checksum of this file's identity.
  const bool checked = hasColumn(db, "checksum");
  const std::optional<std::int64_t> id = checked ? identity(db) : std::nullopt;
  Statement select;
  std::string sql = checked ? "SELECT key, value, checksum FROM settings" : "SELECT key, value FROM settings";
  if (backwards) sql += " ORDER BY key DESC";
  int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &select.stmt, nullptr);
  if (rc != SQLITE_OK) {
    rows.code = rc;
    return rows;
  }
  while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
    sqlite3_stmt* row = select.stmt;
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
      rows.notes.push_back("ignored a key that is not text");
      continue;
    }
    const auto* text = sqlite3_column_text(row, 0);
    const int bytes = sqlite3_column_bytes(row, 0);
    std::string key(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
      rows.notes.push_back("ignored " + quoted(text, bytes) + ": its value is not an integer");
      continue;
    }
    const std::int64_t value = sqlite3_column_int64(row, 1);
    if (checked && (!id || sqlite3_column_type(row, 2) != SQLITE_INTEGER ||
                    sqlite3_column_int64(row, 2) != rowChecksum(*id, key, value))) {
      rows.bad.push_back(std::move(key));
      continue;
    }
    rows.good.insert_or_assign(std::move(key), value);
  }
  rows.complete = rc == SQLITE_DONE;
  rows.code = rc;
  return rows;
}

}  // namespace

Rows readRows(sqlite3* db) {
  Rows rows = readRowsInOrder(db, false);
  if (!rows.complete && rows.code != SQLITE_ERROR) {
    // A damaged page stops the walk; walking back from the other end reads the rows after it.
    const Rows back = readRowsInOrder(db, true);
    for (const auto& [key, value] : back.good) rows.good.emplace(key, value);
    for (const auto& key : back.bad)
      if (std::find(rows.bad.begin(), rows.bad.end(), key) == rows.bad.end()) rows.bad.push_back(key);
  }
  return rows;
}

Rows readMainFileAlone(const fs::path& file, std::optional<std::int64_t>* identityOut) {
  Rows rows;
  const std::uintmax_t size = sizeOf(file);
  if (size < kHeaderSize || size > kMaxFileBytes) return rows;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::ifstream in(file, std::ios::binary);
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return rows;
  // The name at the start says nothing about the rest; an image in memory has no journal:
  // versions 1 and 1 say so. Whatever the file's header says, these are what is read.
  std::copy(kMagic, kMagic + sizeof kMagic, bytes.begin());
  bytes[18] = 1;
  bytes[19] = 1;
  // A file cut short reads on as if it were whole, the missing bytes as zeros (SQLite refuses a
  // file shorter than its header says).
  const auto* header = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::uint32_t page = pageSize(header);
  if (page != 0) {
    const std::uintmax_t pages = std::max<std::uintmax_t>((bytes.size() + page - 1) / page, bigEndian(header + 28, 4));
    if (pages * page <= kMaxFileBytes) bytes.resize(static_cast<std::size_t>(pages * page), '\0');
  }

  sqlite3* db = nullptr;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) == SQLITE_OK) {
    auto* image = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    if (image != nullptr) {
      std::copy(bytes.begin(), bytes.end(), image);
      const auto length = static_cast<sqlite3_int64>(bytes.size());
      // Read-only image: nothing is ever written back, and SQLite frees it with the connection.
      if (sqlite3_deserialize(db, "main", image, length, length,
                              SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) == SQLITE_OK) {
        rows = readRows(db);
        if (identityOut != nullptr) *identityOut = identity(db);
      }
    }
  }
  sqlite3_close(db);
  return rows;
}

std::string oneLine(std::string_view text) {
  constexpr int kShown = 3;
  std::string out;
  int lines = 0;
  int hidden = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view part = text.substr(start, end - start);
    while (!part.empty() && (part.back() == '\r' || part.back() == ' ' || part.back() == '\t')) part.remove_suffix(1);
    while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.remove_prefix(1);
    if (!part.empty()) {
      if (lines < kShown) {
        if (!out.empty()) out += "; ";
        out += part;
      } else {
        ++hidden;
      }
      ++lines;
    }
    start = end + 1;
  }
  if (hidden > 0) out += "; and " + std::to_string(hidden) + " more";
  return out;
}

}  // namespace sky::settings_file
