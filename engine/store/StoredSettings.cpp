#include "engine/store/StoredSettings.h"

#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/CommitNotice.h"
#include "engine/store/SettingsFile.h"

namespace sky {

namespace fs = std::filesystem;
namespace sf = settings_file;

namespace {

constexpr const char* kFileName = "settings.db";
// Long enough to outlast another copy of the game committing a key, short enough that a stuck
// lock costs one visible hitch rather than a frozen game.
constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kCreateTables =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL, checksum INTEGER)"
    " WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS store_identity(id INTEGER NOT NULL);"
    "INSERT INTO store_identity SELECT random() WHERE NOT EXISTS (SELECT 1 FROM store_identity)";
constexpr const char* kUpsert =
    "INSERT INTO settings(key, value, checksum) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET value = excluded.value, checksum = excluded.checksum";

using settings_file::Statement;

int firstRow(sqlite3* db, const char* sql, Statement& statement) {
  const int rc = sqlite3_prepare_v2(db, sql, -1, &statement.stmt, nullptr);
  return rc == SQLITE_OK ? sqlite3_step(statement.stmt) : rc;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

// SQLite's message, plus what the operating system said when it was the one that refused.
std::string describeError(sqlite3* db, int code) {
  if (db == nullptr) return sqlite3_errstr(code);
  std::string text = sf::oneLine(sqlite3_errmsg(db));
  // The saved errno is only refreshed by these two kinds of error; for others it may be stale.
  const int kind = code & 0xff;
  const int error = kind == SQLITE_IOERR || kind == SQLITE_CANTOPEN ? sqlite3_system_errno(db) : 0;
  if (error != 0) {
    text += ": " + std::generic_category().message(error);
  }
  // A file-size limit fails a write as a plain I/O error; for the player it is a full disk.
  if (kind == SQLITE_FULL || code == SQLITE_IOERR_WRITE) text += "; the disk is full or the file may not grow";
  return text;
}

std::string inQuotes(std::string_view key) {
  std::string text;
  text.reserve(key.size() + 2);
  text += '"';
  text += key;
  text += '"';
  return text;
}

// "\"a\", \"b\" and 3 more"
std::string keyList(const std::vector<std::string>& keys) {
  constexpr std::size_t kShown = 5;
  std::string text;
  for (std::size_t i = 0; i < keys.size() && i < kShown; ++i) text += (i == 0 ? "" : ", ") + inQuotes(keys[i]);
  if (keys.size() > kShown) text += " and " + std::to_string(keys.size() - kShown) + " more";
  return text;
}

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return std::string(text, length);
}

bool pathExists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += std::string(suffix);
  return result;
}

constexpr const char* kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

// Why something other than a regular file stands where the database or its journal should be,
// or nothing when each is a regular file or absent. Asked without opening anything.
struct NotAFile {
  std::string why;
  bool journalOnly = false;  // the database itself is a regular file
};

std::optional<NotAFile> notARegularFile(const fs::path& file) {
  const auto kind = [](const fs::path& path) -> const char* {
    std::error_code ec;
    switch (fs::status(path, ec).type()) {
      case fs::file_type::none:
      case fs::file_type::not_found:
      case fs::file_type::regular:
        return nullptr;
      case fs::file_type::directory:
        return "a folder";
      case fs::file_type::fifo:
        return "a FIFO (named pipe)";
      case fs::file_type::socket:
        return "a socket";
      case fs::file_type::block:
      case fs::file_type::character:
        return "a device";
      default:
        return "something other than a file";
    }
  };
  if (const char* what = kind(file)) return NotAFile{std::string("it is ") + what + ", not a regular file", false};
  for (const char* suffix : kJournalSuffixes) {
    const fs::path journal = withSuffix(file, suffix);
    if (const char* what = kind(journal))
      return NotAFile{"its journal " + journal.filename().string() + " is " + what + ", not a regular file", true};
  }
  return std::nullopt;
}

// A URI for SQLite: the characters a URI gives a meaning to are escaped.
std::string uriFor(const fs::path& file, std::string_view query) {
  std::string uri = "file:";
  for (const char c : file.string()) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
      uri += kHex[static_cast<unsigned char>(c) & 0xf];
    } else {
      uri += c;
    }
  }
  return uri + std::string(query);
}

// Renames the damaged file (and its journal files, which belong to it) to a name that says why
// it was set aside. Returns the new name of the main file, or empty with `error` set.
fs::path moveAside(const fs::path& file, std::string_view tag, std::string& error) {
  const std::string base = file.string() + "." + std::string(tag) + "-" + timestamp();
  fs::path aside = base;
  for (int n = 2; pathExists(aside) || pathExists(withSuffix(aside, "-wal")); ++n) {
    aside = base + "-" + std::to_string(n);
  }
  std::error_code ec;
  // Only a journal may be there when the damage was a journal that is not a file.
  if (pathExists(file)) fs::rename(file, aside, ec);
  if (ec) {
    error = "could not rename it to " + aside.string() + ": " + ec.message();
    return {};
  }
  // A journal left beside a fresh database would be replayed into it, so it goes too.
  for (const char* suffix : kJournalSuffixes) {
    const fs::path from = withSuffix(file, suffix);
    if (!pathExists(from)) continue;
    fs::rename(from, withSuffix(aside, suffix), ec);
    if (ec) {
      error = "moved it to " + aside.string() + " but could not move " + from.string() + ": " +
              ec.message();
      return {};
    }
  }
  return aside;
}

// Past a file-size limit the kernel ends the process with SIGXFSZ unless the signal is
// ignored; ignored, the write fails (EFBIG) and is reported like a full disk. A handler the
// program set up itself is left alone.
void ignoreFileSizeSignal() {
  struct sigaction current {};
  if (sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) signal(SIGXFSZ, SIG_IGN);
}

// What can still be read of a damaged file: the file alone, and over it what the file and its
// journal give, unless the journal turned it into another database.
struct Salvage {
  std::map<std::string, std::int64_t, std::less<>> good;
  std::vector<std::string> lost;
  std::size_t seen = 0;
  bool complete = false;  // every row could be read, so lost and seen are all there was
};

// useJournal false: the file alone, read into memory, because its journal is not one to open.
Salvage salvage(const fs::path& file, bool useJournal) {
  std::optional<std::int64_t> ownIdentity;
  sf::Rows alone = sf::readMainFileAlone(file, &ownIdentity);
  sf::Rows withJournal;
  std::optional<std::int64_t> journalIdentity;
  sqlite3* db = nullptr;
  if (useJournal && sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    withJournal = sf::readRows(db);
    journalIdentity = sf::identity(db);
  }
  sqlite3_close(db);

  Salvage kept;
  kept.good = std::move(alone.good);
  std::set<std::string, std::less<>> bad(alone.bad.begin(), alone.bad.end());
  if (!ownIdentity || !journalIdentity || *ownIdentity == *journalIdentity) {
    for (auto& [key, value] : withJournal.good) kept.good.insert_or_assign(key, value);
    bad.insert(withJournal.bad.begin(), withJournal.bad.end());
  }
  for (const auto& key : bad)
    if (!kept.good.count(key)) kept.lost.push_back(key);
  kept.seen = kept.good.size() + kept.lost.size();
  kept.complete = alone.complete || withJournal.complete;
  return kept;
}

std::int32_t clamped(std::int64_t value) {
  return value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(value);
}

}  // namespace

std::unique_ptr<StoredSettings> StoredSettings::inMemory(Log& log) {
  return std::unique_ptr<StoredSettings>(new StoredSettings(log, Mode::memoryByChoice));
}

std::unique_ptr<StoredSettings> StoredSettings::open(const fs::path& dir, Log& log) {
  assert(!dir.empty() && "StoredSettings::open needs a folder");
  ignoreFileSizeSignal();
  std::unique_ptr<StoredSettings> store(new StoredSettings(log, Mode::database));
  store->file_ = dir / kFileName;

  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    store->keepInMemory("cannot create the folder " + dir.string() + " (" + ec.message() + ")");
    return store;
  }

  const Outcome outcome = store->openFile(pathExists(store->file_));
  switch (outcome.result) {
    case OpenResult::ok:
      break;
    case OpenResult::damaged:
      store->setAside(outcome);
      break;
    case OpenResult::unreadable:
      // A file that cannot be opened for writing may still be read: a read-only mount, or a
      // folder that does not let the journal's files be made.
      if (!store->readWithoutWriting(outcome)) store->setAside(outcome);
      break;
    case OpenResult::readOnly:
    case OpenResult::newerFormat:
      if (!store->readWithoutWriting(outcome))
        store->keepInMemory("cannot use " + store->file_.string() + " (" + outcome.why + ")");
      break;
    case OpenResult::cannotUse:
      store->keepInMemory("cannot use " + store->file_.string() + " (" + outcome.why + ")");
      break;
  }
  // Opening may have written: a new file, an upgrade, the values kept from a damaged one.
  if (store->db_ != nullptr) commit_notice::committed();
  return store;
}

fs::path StoredSettings::defaultDir() {
  // Relative values are invalid for XDG_DATA_HOME and must be ignored.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && fs::path(dataHome).is_absolute()) {
    return fs::path(dataHome) / "skyguard";
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') {
    return fs::path(home) / ".local" / "share" / "skyguard";
  }
  return fs::path("skyguard-data");
}

StoredSettings::~StoredSettings() {
  // The last chance for values a failed write left in memory.
  if (db_ != nullptr && !toldFailing_.empty()) {
    saveHeldValues({});
    commit_notice::committed();
  }
  closeDb();
}

void StoredSettings::closeDb() {
  sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

void StoredSettings::keepInMemory(std::string_view reason) {
  closeDb();
  mode_ = Mode::memoryAfterFault;
  log_->note("Stored settings: " + std::string(reason) +
             "; playing on, but progress will not be saved this run");
}

void StoredSettings::keep(const std::map<std::string, std::int64_t, std::less<>>& rows, bool onDisk) {
  for (const auto& [key, stored] : rows) {
    Entry entry;
    entry.value = clamped(stored);
    // A wide value stays in the file until the next write replaces it.
    entry.onDisk = onDisk && entry.value == stored;
    if (entry.value != stored) {
      log_->note("Stored settings: " + inQuotes(key) + " in " + file_.string() + " holds " + std::to_string(stored) +
                 ", outside the 32-bit range; using " + std::to_string(entry.value));
    }
    values_.insert_or_assign(key, entry);
  }
}

StoredSettings::Outcome StoredSettings::classify(int code, bool existed) const {
  Outcome outcome;
  outcome.why = describeError(db_, code);
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      outcome.result = OpenResult::damaged;
      break;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_PERM:
      // A file that is there but cannot be read is the file's fault; one that cannot be
      // created is the folder's.
      outcome.result = existed ? OpenResult::unreadable : OpenResult::cannotUse;
      break;
    case SQLITE_READONLY:
      outcome.result = existed ? OpenResult::readOnly : OpenResult::cannotUse;
      break;
    default:  // busy, locked, full, out of memory: nothing wrong with the file itself
      outcome.result = OpenResult::cannotUse;
      break;
  }
  return outcome;
}

StoredSettings::Outcome StoredSettings::openFile(bool existed) {
  values_.clear();
  Outcome outcome = checkAndLoad(existed);
  if (outcome.result != OpenResult::ok) {
    closeDb();
    values_.clear();
  }
  return outcome;
}

StoredSettings::Outcome StoredSettings::checkAndLoad(bool existed) {
  if (auto problem = notARegularFile(file_)) {
    Outcome outcome{OpenResult::damaged, problem->why};
    outcome.notAFile = problem->journalOnly ? NotAFileKind::journal : NotAFileKind::database;
    return outcome;
  }
  if (existed) {
    if (auto problem = sf::headerProblem(file_)) return {OpenResult::damaged, *problem};
  }
  int rc = sqlite3_open_v2(file_.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return classify(rc, existed);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Until the file has passed the checks, closing must not checkpoint: that would copy a
  // journal of unknown health into the file and then delete the journal, and a bad file is to
  // be moved aside exactly as it was found.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  {
    // Every page, and every index against its table: a key out of order is found too. On a
    // file of a few pages it costs next to nothing.
    Statement check;
    rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check.stmt, nullptr);
    std::string verdict;
    if (rc == SQLITE_OK) {
      while ((rc = sqlite3_step(check.stmt)) == SQLITE_ROW) verdict += columnText(check.stmt, 0) + "\n";
    }
    if (rc != SQLITE_DONE) return classify(rc, existed);
    if (verdict != "ok\n") return {OpenResult::damaged, "integrity check: " + sf::oneLine(verdict)};
  }
  if (sqlite3_db_readonly(db_, "main") == 1) return {OpenResult::readOnly, "the file or its folder is read-only"};

  bool hasTable = false;
  int format = 0;
  {
    Statement schema;
    rc = firstRow(db_,
                  "SELECT (SELECT count(*) FROM sqlite_master),"
                  " EXISTS(SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'settings'),"
                  " (SELECT user_version FROM pragma_user_version)",
                  schema);
    if (rc != SQLITE_ROW) return classify(rc, existed);
    hasTable = sqlite3_column_int(schema.stmt, 1) != 0;
    format = sqlite3_column_int(schema.stmt, 2);
    if (format > sf::kFormat) {
      return {OpenResult::newerFormat, "it was written by a newer version of the game (format " +
                                           std::to_string(format) + "; this one reads up to " +
                                           std::to_string(sf::kFormat) + ")"};
    }
    if (!hasTable && sqlite3_column_int64(schema.stmt, 0) > 0) {
      return {OpenResult::damaged, "it is some other database, with no settings table"};
    }
  }
  if (hasTable) {
    std::error_code ec;
    if (format >= 1 && fs::file_size(withSuffix(file_, "-wal"), ec) > 0 && !ec) {
      // Another database's journal replays its own pages over ours, checksums and all; the
      // file alone still knows which database it is.
      std::optional<std::int64_t> own;
      sf::readMainFileAlone(file_, &own);
      const std::optional<std::int64_t> seen = sf::identity(db_);
      if (own && seen && *own != *seen) {
        return {OpenResult::damaged, "the journal beside it (" + file_.filename().string() +
                                         "-wal) belongs to another database"};
      }
    }
    sf::Rows rows = sf::readRows(db_);
    if (!rows.complete) {
      if ((rows.code & 0xff) == SQLITE_ERROR) {
        // Some other program's table of that name, or ours changed by hand.
        return {OpenResult::damaged, "not a settings table: " + describeError(db_, rows.code)};
      }
      return classify(rows.code, true);
    }
    if (!rows.bad.empty()) {
      return {OpenResult::damaged, std::to_string(rows.bad.size()) +
                                       (rows.bad.size() == 1 ? " value fails its checksum: " : " values fail their checksums: ") +
                                       keyList(rows.bad)};
    }
    for (const auto& note : rows.notes) log_->note("Stored settings: " + note + " in " + file_.string());
    keep(rows.good, true);
  }
  return prepareForWrites(hasTable, format);
}

StoredSettings::Outcome StoredSettings::prepareForWrites(bool hasTable, int format) {
  // The journal mode answers with the mode it got; a platform without shared memory stays on a
  // rollback journal, which is just as safe, only slower.
  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return classify(rc, hasTable);
  }
  if (format < sf::kFormat) {
    // A new file, or one of an earlier install: its rows get their checksums, all in one
    // transaction, so an interrupted upgrade leaves the file as it was.
    std::vector<std::pair<std::string, std::int64_t>> rows;
    const auto upgrade = [&]() -> int {
      int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      if (rc == SQLITE_OK && hasTable && !sf::hasChecksumColumn(db_))
        rc = sqlite3_exec(db_, "ALTER TABLE settings ADD COLUMN checksum INTEGER", nullptr, nullptr, nullptr);
      if (rc == SQLITE_OK) rc = sqlite3_exec(db_, kCreateTables, nullptr, nullptr, nullptr);
      const std::optional<std::int64_t> id = rc == SQLITE_OK ? sf::identity(db_) : std::nullopt;
      if (rc == SQLITE_OK && !id) rc = SQLITE_CORRUPT;
      Statement select;
      if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &select.stmt, nullptr);
      while (rc == SQLITE_OK && (rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
        rows.emplace_back(columnText(select.stmt, 0), sqlite3_column_int64(select.stmt, 1));
        rc = SQLITE_OK;
      }
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
      Statement update;
      if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db_, "UPDATE settings SET checksum = ?1 WHERE key = ?2", -1, &update.stmt, nullptr);
      for (const auto& [key, value] : rows) {
        if (rc != SQLITE_OK) break;
        sqlite3_bind_int64(update.stmt, 1, sf::rowChecksum(*id, key, value));
        sqlite3_bind_text(update.stmt, 2, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        rc = sqlite3_step(update.stmt) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
        sqlite3_reset(update.stmt);
      }
      if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "PRAGMA user_version = 1; COMMIT", nullptr, nullptr, nullptr);
      return rc;
    };
    const int rc = upgrade();
    if (rc != SQLITE_OK) {
      Outcome failed = classify(rc, hasTable);
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return failed;
    }
  }
  const std::optional<std::int64_t> id = sf::identity(db_);
  if (!id) return {OpenResult::damaged, "it has no identity row"};
  identity_ = *id;
  const int rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (rc != SQLITE_OK) return classify(rc, hasTable);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return {};
}

void StoredSettings::setAside(const Outcome& outcome) {
  const Salvage kept =
      outcome.notAFile == NotAFileKind::database ? Salvage{} : salvage(file_, outcome.notAFile == NotAFileKind::none);
  const char* tag = outcome.result == OpenResult::damaged ? "damaged" : "unreadable";
  const std::string what = file_.string() + " is " + tag + " (" + outcome.why + ")";
  std::string moveError;
  const fs::path aside = moveAside(file_, tag, moveError);
  if (aside.empty()) {
    keep(kept.good, false);
    keepInMemory(what + " and " + moveError);
    return;
  }
  const Outcome fresh = openFile(false);
  if (fresh.result != OpenResult::ok) {
    keep(kept.good, false);
    keepInMemory(what + "; moved it aside to " + aside.string() + " but cannot create a fresh file (" + fresh.why + ")");
    return;
  }
  std::string result = "starting from defaults";
  if (!kept.good.empty()) {
    keep(kept.good, false);
    sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
    for (auto& [key, entry] : values_) entry.onDisk = write(key, entry.value);
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    result = kept.complete ? "kept " + std::to_string(kept.good.size()) + " of " + std::to_string(kept.seen) + " values"
                           : "kept the " + std::to_string(kept.good.size()) + " values it could still read";
  }
  if (!kept.lost.empty()) result += "; lost " + keyList(kept.lost);
  log_->note("Stored settings: " + what + "; moved it aside to " + aside.string() + " and " + result);
}

bool StoredSettings::readWithoutWriting(const Outcome& outcome) {
  // Read-only first, which sees the journal when it can be read; then immutable, which reads
  // the file alone, with no lock and no journal, as a read-only mount allows.
  for (const char* query : {"?mode=ro", "?immutable=1"}) {
    sqlite3* db = nullptr;
    sf::Rows rows;
    if (sqlite3_open_v2(uriFor(file_, query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK)
      rows = sf::readRows(db);
    sqlite3_close(db);
    if (!rows.complete) continue;
    keep(rows.good, false);
    std::string why = outcome.why;
    if (access(file_.c_str(), W_OK) != 0 || access(file_.parent_path().c_str(), W_OK) != 0)
      why = "the file or its folder is read-only: " + std::generic_category().message(errno);
    std::string reason = outcome.result == OpenResult::newerFormat
                             ? file_.string() + " " + outcome.why + ", so it is left as it is"
                             : file_.string() + " cannot be written (" + why + ")";
    reason += "; showing the progress it holds (" + std::to_string(rows.good.size()) + " values)";
    if (!rows.bad.empty()) reason += ", less " + keyList(rows.bad) + ", which fail their checksums";
    keepInMemory(reason);
    return true;
  }
  return false;
}

std::int32_t StoredSettings::getInt(std::string_view key) const { return getInt(key, 0); }

std::map<std::string, std::int32_t, std::less<>> StoredSettings::values() const {
  std::map<std::string, std::int32_t, std::less<>> out;
  for (const auto& [key, entry] : values_) out.emplace_hint(out.end(), key, entry.value);
  return out;
}

std::int32_t StoredSettings::getInt(std::string_view key, std::int32_t fallback) const {
  const auto found = values_.find(key);
  return found != values_.end() ? found->second.value : fallback;
}

bool StoredSettings::setInt(std::string_view key, std::int32_t value) {
  auto found = values_.find(key);
  const bool known = found != values_.end();
  if (!known) found = values_.emplace(std::string(key), Entry{}).first;
  Entry& entry = found->second;
  // Some components write the same key every frame: an unchanged value is not written again.
  // One a failed write left in memory waits for the next write that works.
  if (known && entry.value == value && (mode_ != Mode::database || entry.onDisk || toldFailing_.count(key))) {
    return mode_ == Mode::memoryByChoice || entry.onDisk;
  }
  entry.value = value;
  entry.onDisk = false;

  switch (mode_) {
    case Mode::memoryByChoice:
      return true;
    case Mode::memoryAfterFault:
      return false;  // said once, when the store opened
    case Mode::database:
      entry.onDisk = toldFailing_.empty() ? write(key, value) : saveHeldValues(key);
      if (!entry.onDisk) return false;
      commit_notice::committed();
      return true;
  }
  return false;
}

bool StoredSettings::write(std::string_view key, std::int32_t value) {
  assert(key.size() <= static_cast<std::size_t>(INT_MAX));
  // Static binding: the text is only read by the step below, while the caller's key is alive.
  sqlite3_bind_text(upsert_, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(upsert_, 2, value);
  sqlite3_bind_int64(upsert_, 3, sf::rowChecksum(identity_, key, value));
  const int rc = sqlite3_step(upsert_);
  std::string why;
  if (rc != SQLITE_DONE) why = describeError(db_, rc);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  if (rc == SQLITE_DONE) return true;
  reportFailedWrite(key, value, why);
  return false;
}

void StoredSettings::reportFailedWrite(std::string_view key, std::int32_t value, const std::string& why) {
  // Once per key: a full disk must not turn a write every frame into a line every frame.
  if (toldFailing_.insert(std::string(key)).second) {
    log_->note("Stored settings: could not save " + inQuotes(key) + " = " + std::to_string(value) + " to " +
               file_.string() + " (" + why + "); it holds for now and is saved when writing works again");
  }
}

// After a fault: the values held since then and the write that found the disk working again,
// in one transaction. One each would fill a just-freed disk with journal pages again, and the
// write after it would fail. newKey (empty when the store closes) is in values_, not on disk.
bool StoredSettings::saveHeldValues(std::string_view newKey) {
  std::vector<std::pair<const std::string*, Entry*>> held;
  bool newKeyHeld = false;
  for (auto& [key, entry] : values_) {
    if (entry.onDisk) continue;
    if (key == newKey) {
      newKeyHeld = true;
    } else if (toldFailing_.count(key)) {
      held.emplace_back(&key, &entry);
    }
  }
  if (const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
    if (newKeyHeld) reportFailedWrite(newKey, values_.find(newKey)->second.value, describeError(db_, rc));
    return false;
  }
  bool ok = !newKeyHeld || write(newKey, values_.find(newKey)->second.value);
  for (const auto& [key, entry] : held) ok = ok && write(*key, entry->value);
  int rc = SQLITE_OK;
  if (ok && (rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr)) == SQLITE_OK) {
    for (const auto& [key, entry] : held) entry->onDisk = true;
    toldFailing_.clear();
    log_->note("Stored settings: writing to " + file_.string() + " works again; saved the " +
               std::to_string(held.size()) + (held.size() == 1 ? " value" : " values") + " held since the fault");
    // Fold the journal into the file and cut it back, so the space the fault's retries took is
    // free again for the writes that follow. Best effort: a failure leaves the journal as it is.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    return true;
  }
  if (!ok) rc = sqlite3_extended_errcode(db_);
  const std::string why = describeError(db_, rc);
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  if (newKeyHeld) reportFailedWrite(newKey, values_.find(newKey)->second.value, why);
  return false;
}

}  // namespace sky
