/*
 * Gives the store tests their scratch folders, raw file access and child processes. The SQL
 * helpers open connections of their own beside the store's, and fillWithProgress lets the store
 * create the database before adding rows directly. reportFromChild builds on inChildProcess,
 * carrying text back through a pipe.
 */
#include "tests/engine/store/StoreFiles.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/store/SettingsFile.h"
#include "engine/store/StoredSettings.h"

namespace sky::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "skyguard-store-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so pattern holds the real folder name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // A test may have taken away rights on the folder, which would stop its removal. Errors go to
  // ec, so the destructor does not throw on them.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string runSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.string().c_str(), &db) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, and it still has to be closed.
    sqlite3_close(db);
    return "cannot open " + file.string();
  }
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  std::string message = rc == SQLITE_OK ? "" : error != nullptr ? error : "failed";
  sqlite3_free(error);
  sqlite3_close(db);
  return message;
}

std::string integrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  // This verdict also stands when the file opens but the check cannot be prepared or gives no row.
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    }
    sqlite3_finalize(check);
  }
  sqlite3_close(db);
  return verdict;
}

void fillWithProgress(const fs::path& db, int count) {
  {
    Log quiet;
    quiet.setEcho(false);
    // Only the folder is passed, so db must be the path the store uses there. The result is
    // dropped at once, before the second connection opens.
    StoredSettings::open(db.parent_path(), quiet);
  }
  sqlite3* conn = nullptr;
  sqlite3_open(db.string().c_str(), &conn);
  const std::int64_t id = *settings_file::identity(conn);
  // One transaction for all rows; otherwise each insert would commit by itself.
  sqlite3_exec(conn, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(conn, "INSERT INTO settings VALUES(?1, ?2, ?3)", -1, &insert, nullptr);
  for (int i = 0; i < count; ++i) {
    const std::string key = "progress key " + std::to_string(i);
    sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 2, i);
    // The checksum takes in the file's identity as well as key and value, so it has to be read
    // from this same database first.
    sqlite3_bind_int64(insert, 3, settings_file::rowChecksum(id, key, i));
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(conn, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(conn);
}

int inChildProcess(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  // This is the raw status, not the exit code: on Linux a body returning 1 gives 256.
  return status;
}

std::string reportFromChild(const std::function<std::string()>& body) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "no pipe";
  // Reading starts only after the child has ended, so a report has to fit in the pipe's buffer.
  const int status = inChildProcess([&] {
    close(pipeEnds[0]);
    const std::string report = body();
    const bool written = write(pipeEnds[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
    close(pipeEnds[1]);
    return written ? 0 : 1;
  });
  // While the parent holds its own write end open, read would never see the end of the data.
  close(pipeEnds[1]);
  std::string report;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<std::size_t>(got));
  close(pipeEnds[0]);
  if (WIFSIGNALED(status)) return "the child was ended by signal " + std::to_string(WTERMSIG(status));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child failed";
  return report;
}

}  // namespace sky::test
