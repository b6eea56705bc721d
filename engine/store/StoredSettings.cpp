#include "engine/store/StoredSettings.h"

#include <sqlite3.h>

#include <cassert>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "engine/core/Log.h"

namespace sky {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "settings.db";
// Long enough to outlast another copy of the game committing a key, short enough that a stuck
// lock costs one visible hitch rather than a frozen game.
constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)"
    " WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO settings(key, value) VALUES(?1, ?2)"
    " ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// Finalized when it goes out of scope; the connection closes lazily (close_v2), so a failure
// path can close it while one of these is still alive.
struct Statement {
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt); }
  sqlite3_stmt* stmt = nullptr;
};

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
  std::string text = sqlite3_errmsg(db);
  // The saved errno is only refreshed by these two kinds of error; for others it may be stale.
  const int kind = code & 0xff;
  const int error = kind == SQLITE_IOERR || kind == SQLITE_CANTOPEN ? sqlite3_system_errno(db) : 0;
  if (error != 0) {
    text += ": " + std::generic_category().message(error);
  }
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

// Renames the damaged file (and its journal files, which belong to it) to a name that says why
// it was set aside. Returns the new name of the main file, or empty with `error` set.
fs::path moveAside(const fs::path& file, std::string_view tag, std::string& error) {
  const std::string base = file.string() + "." + std::string(tag) + "-" + timestamp();
  fs::path aside = base;
  for (int n = 2; pathExists(aside) || pathExists(withSuffix(aside, "-wal")); ++n) {
    aside = base + "-" + std::to_string(n);
  }
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) {
    error = "could not rename it to " + aside.string() + ": " + ec.message();
    return {};
  }
  // A journal left beside a fresh database would be replayed into it, so it goes too.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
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

}  // namespace

std::unique_ptr<StoredSettings> StoredSettings::inMemory(Log& log) {
  return std::unique_ptr<StoredSettings>(new StoredSettings(log, Mode::memoryByChoice));
}

std::unique_ptr<StoredSettings> StoredSettings::open(const fs::path& dir, Log& log) {
  assert(!dir.empty() && "StoredSettings::open needs a folder");
  std::unique_ptr<StoredSettings> store(new StoredSettings(log, Mode::database));
  store->file_ = dir / kFileName;

  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    store->keepInMemory("cannot create the folder " + dir.string() + " (" + ec.message() + ")");
    return store;
  }

  const bool existed = pathExists(store->file_);
  Outcome outcome = store->openFile(existed);
  if (outcome.result == OpenResult::ok) return store;
  if (outcome.result == OpenResult::cannotUse) {
    store->keepInMemory("cannot use " + store->file_.string() + " (" + outcome.why + ")");
    return store;
  }

  const char* tag = outcome.result == OpenResult::corrupt ? "corrupt" : "unreadable";
  std::string moveError;
  const fs::path aside = moveAside(store->file_, tag, moveError);
  if (aside.empty()) {
    store->keepInMemory(store->file_.string() + " is " + tag + " (" + outcome.why + ") and " +
                        moveError);
    return store;
  }
  log.line("Stored settings: " + store->file_.string() + " is " + tag + " (" + outcome.why +
           "); moved it aside to " + aside.string() + " and starting from defaults");

  outcome = store->openFile(false);
  if (outcome.result != OpenResult::ok) {
    store->keepInMemory("cannot create a fresh " + store->file_.string() + " (" + outcome.why +
                        ")");
  }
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

StoredSettings::~StoredSettings() { closeDb(); }

void StoredSettings::closeDb() {
  sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

void StoredSettings::keepInMemory(std::string_view reason) {
  closeDb();
  mode_ = Mode::memoryAfterFault;
  log_->line("Stored settings: " + std::string(reason) +
             "; playing on, but progress will not be saved this run");
}

StoredSettings::Outcome StoredSettings::classify(int code, bool existed) const {
  Outcome outcome;
  outcome.why = describeError(db_, code);
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      outcome.result = OpenResult::corrupt;
      break;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_PERM:
      // A file that is there but cannot be read is the file's fault; one that cannot be
      // created is the folder's.
      outcome.result = existed ? OpenResult::unreadable : OpenResult::cannotUse;
      break;
    default:  // busy, locked, read-only, full, out of memory: nothing wrong with the file itself
      outcome.result = OpenResult::cannotUse;
      break;
  }
  return outcome;
}

StoredSettings::Outcome StoredSettings::openFile(bool existed) {
  values_.clear();
  const auto fail = [this](Outcome outcome) {
    closeDb();
    values_.clear();
    return outcome;
  };

  int rc = sqlite3_open_v2(file_.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  if (rc != SQLITE_OK) return fail(classify(rc, existed));
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Until the file has passed the checks, closing must not checkpoint: that would copy a
  // journal of unknown health into the file and then delete the journal, and a bad file is to
  // be moved aside exactly as it was found.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  {
    // Walks every page once, so a truncated or damaged file is caught now rather than by a
    // read in the middle of play.
    Statement check;
    rc = firstRow(db_, "PRAGMA quick_check", check);
    if (rc != SQLITE_ROW) return fail(classify(rc, existed));
    const std::string verdict = columnText(check.stmt, 0);
    if (verdict != "ok") return fail({OpenResult::corrupt, "integrity check: " + verdict});
  }

  // Nothing is changed in the file before it has been read as ours.
  const bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
  bool hasTable = false;
  {
    Statement schema;
    rc = firstRow(db_,
                  "SELECT (SELECT count(*) FROM sqlite_master),"
                  " EXISTS(SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'settings')",
                  schema);
    if (rc != SQLITE_ROW) return fail(classify(rc, existed));
    hasTable = sqlite3_column_int(schema.stmt, 1) != 0;
    if (!hasTable && sqlite3_column_int64(schema.stmt, 0) > 0 && !readOnly) {
      return fail({OpenResult::corrupt, "it is some other database, with no settings table"});
    }
  }
  if (hasTable) {
    Outcome loaded = loadValues();
    // A file we may not write to is never moved aside; it may be kept read-only on purpose.
    if (loaded.result != OpenResult::ok && readOnly) loaded.result = OpenResult::cannotUse;
    if (loaded.result != OpenResult::ok) return fail(loaded);
  }
  if (readOnly) {
    // Keep what was read: the player sees their progress, and the file stays untouched.
    closeDb();
    return {OpenResult::cannotUse, "the file is read-only"};
  }

  // The journal mode answers with the mode it got; a platform without shared memory stays on a
  // rollback journal, which is just as safe, only slower.
  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kCreateTable}) {
    rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(classify(rc, existed));
  }
  rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (rc != SQLITE_OK) return fail(classify(rc, existed));
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return {};
}

StoredSettings::Outcome StoredSettings::loadValues() {
  Statement select;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &select.stmt, nullptr);
  if (rc != SQLITE_OK) {
    // Some other program's table of that name, or ours changed by hand.
    return {OpenResult::corrupt, std::string("not a settings table: ") + sqlite3_errmsg(db_)};
  }
  const std::string where = " in " + file_.string();
  while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
    if (sqlite3_column_type(select.stmt, 0) != SQLITE_TEXT) {
      log_->line("Stored settings: ignored a key that is not text" + where);
      continue;
    }
    const std::string key = columnText(select.stmt, 0);
    if (sqlite3_column_type(select.stmt, 1) != SQLITE_INTEGER) {
      log_->line("Stored settings: ignored " + inQuotes(key) + where +
                 ": its value is not an integer");
      continue;
    }
    const sqlite3_int64 stored = sqlite3_column_int64(select.stmt, 1);
    Entry entry;
    if (stored < INT32_MIN || stored > INT32_MAX) {
      entry.value = stored < 0 ? INT32_MIN : INT32_MAX;
      entry.onDisk = false;  // the file still holds the wide value; the next write replaces it
      log_->line("Stored settings: " + inQuotes(key) + where + " holds " + std::to_string(stored) +
                 ", outside the 32-bit range; using " + std::to_string(entry.value));
    } else {
      entry.value = static_cast<std::int32_t>(stored);
      entry.onDisk = true;
    }
    values_.insert_or_assign(key, entry);
  }
  if (rc != SQLITE_DONE) return classify(rc, true);
  return {};
}

std::int32_t StoredSettings::getInt(std::string_view key) const { return getInt(key, 0); }

std::int32_t StoredSettings::getInt(std::string_view key, std::int32_t fallback) const {
  const auto found = values_.find(key);
  return found != values_.end() ? found->second.value : fallback;
}

bool StoredSettings::setInt(std::string_view key, std::int32_t value) {
  auto found = values_.find(key);
  if (found == values_.end()) found = values_.emplace(std::string(key), Entry{}).first;
  Entry& entry = found->second;
  // Some components write the same key every frame; a commit per frame would be a sync to
  // disk per frame for nothing.
  if (entry.onDisk && entry.value == value) return true;
  entry.value = value;
  entry.onDisk = false;

  switch (mode_) {
    case Mode::memoryByChoice:
      return true;
    case Mode::memoryAfterFault:
      log_->line("Stored settings: " + inQuotes(key) + " = " + std::to_string(value) +
                 " holds for this run only; " + file_.string() + " could not be used (see above)");
      return false;
    case Mode::database:
      entry.onDisk = write(key, value);
      return entry.onDisk;
  }
  return false;
}

bool StoredSettings::write(std::string_view key, std::int32_t value) {
  assert(key.size() <= static_cast<std::size_t>(INT_MAX));
  // Static binding: the text is only read by the step below, while the caller's key is alive.
  sqlite3_bind_text(upsert_, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()),
                    SQLITE_STATIC);
  sqlite3_bind_int(upsert_, 2, value);
  const int rc = sqlite3_step(upsert_);
  std::string why;
  if (rc != SQLITE_DONE) why = describeError(db_, rc);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  if (rc == SQLITE_DONE) return true;
  log_->line("Stored settings: could not save " + inQuotes(key) + " = " + std::to_string(value) +
             " to " + file_.string() + " (" + why + "); it holds for this run only");
  return false;
}

}  // namespace sky
