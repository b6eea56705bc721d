#include "engine/store/StoredSettings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <string>

#include "tests/support/EnvironmentVariable.h"
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using test::EnvironmentVariable;

// A fresh folder per test, removed afterwards; tests run in parallel processes.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "skyguard-store-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Runs SQL on the file through a connection of its own, as another program would.
void runSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  const std::string message = error != nullptr ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

std::string integrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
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

// Runs body in a child process and returns its wait status. The child leaves with _exit, so
// nothing of the test runner runs twice.
int inChildProcess(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

class StoredSettingsTest : public ::testing::Test {
 protected:
  StoredSettingsTest() { log.setEcho(false); }

  std::unique_ptr<StoredSettings> openStore() { return StoredSettings::open(dir.path(), log); }
  fs::path db() const { return dir.path() / "settings.db"; }

  TempDir dir;
  Log log;
};

TEST_F(StoredSettingsTest, FreshInstallCreatesTheFileAndReadsDefaults) {
  const fs::path nested = dir.path() / "data" / "skyguard";
  auto store = StoredSettings::open(nested, log);

  EXPECT_TRUE(store->persistent());
  EXPECT_EQ(store->file(), nested / "settings.db");
  EXPECT_TRUE(fs::is_regular_file(store->file()));
  EXPECT_TRUE(log.lines().empty()) << "a new install is not a fault: " << log.lines().front();
  EXPECT_EQ(store->getInt("Secore"), 0);
  EXPECT_EQ(store->getInt("Restart", 0), 0);
  EXPECT_EQ(store->getInt("Levels", 7), 7);
}

TEST_F(StoredSettingsTest, WriteIsReadBackInTheSameRun) {
  auto store = openStore();
  EXPECT_TRUE(store->setInt("Unlock", 5));
  EXPECT_TRUE(store->setInt("Unlock", 2));
  EXPECT_EQ(store->getInt("Unlock"), 2);
  EXPECT_EQ(store->getInt("Unlock", 9), 2) << "a stored value wins over the fallback";

  auto memory = StoredSettings::inMemory(log);
  EXPECT_FALSE(memory->persistent());
  EXPECT_TRUE(memory->setInt("Coins", 40));
  EXPECT_EQ(memory->getInt("Coins"), 40);
}

TEST_F(StoredSettingsTest, ProgressOutlivesTheProcessWithKeysExactlyAsGiven) {
  const std::vector<std::pair<std::string, std::int32_t>> written = {
      {"Secore", 300},          {"Car1", 1},        {"1", 1},
      {"", -5},                 {"ключ", 3},        {std::string("a\0b", 3), 4},
      {"Coins", INT32_MIN},     {"Levels", INT32_MAX},
  };
  const int status = inChildProcess([&] {
    Log childLog;
    childLog.setEcho(false);
    auto store = StoredSettings::open(dir.path(), childLog);
    for (const auto& [key, value] : written) {
      if (!store->setInt(key, value)) return 1;
    }
    return 0;
  });
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child could not write";

  auto store = openStore();
  for (const auto& [key, value] : written) EXPECT_EQ(store->getInt(key), value) << key;
  EXPECT_EQ(store->getInt("a"), 0) << "a key with a NUL byte must not be cut short";
  EXPECT_EQ(store->getInt("Car"), 0);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(StoredSettingsTest, KilledMidBurstKeepsEveryCompletedWrite) {
  int reports[2];
  ASSERT_EQ(pipe(reports), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(reports[0]);
    Log childLog;
    childLog.setEcho(false);
    auto store = StoredSettings::open(dir.path(), childLog);
    for (std::int32_t i = 0; i < 1000000; ++i) {
      if (!store->setInt("k" + std::to_string(i), i + 1)) _exit(1);
      if (write(reports[1], &i, sizeof i) != sizeof i) _exit(2);
    }
    _exit(3);
  }
  close(reports[1]);

  std::vector<std::int32_t> completed;
  std::int32_t i = 0;
  bool killed = false;
  while (read(reports[0], &i, sizeof i) == sizeof i) {  // a 4-byte write to a pipe is atomic
    completed.push_back(i);
    if (!killed && completed.size() == 100) {
      kill(pid, SIGKILL);
      killed = true;
    }
  }
  close(reports[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the writer stopped on its own, exit code " << WEXITSTATUS(status);

  EXPECT_EQ(integrityCheck(db()), "ok");
  auto store = openStore();
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  for (const std::int32_t n : completed) {
    ASSERT_EQ(store->getInt("k" + std::to_string(n)), n + 1) << "completed write " << n << " lost";
  }
}

// --- Files that cannot be used are moved aside, and play goes on ---

struct BadFileCase {
  const char* name;
  const char* tag;  // the word in the name the file is moved aside to
  bool rootCanRead;  // false: root reads it anyway, so the case cannot be made as root
  std::function<void(const fs::path& db)> damage;
};

// A database the game made, with enough progress in it to span many pages.
void fillWithProgress(const fs::path& db) {
  Log quiet;
  quiet.setEcho(false);
  StoredSettings::open(db.parent_path(), quiet);
  runSql(db,
         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 499)"
         " INSERT INTO settings SELECT 'progress key ' || i, i FROM n");
}

const BadFileCase kBadFiles[] = {
    {"NotADatabase", "corrupt", true,
     [](const fs::path& db) {
       writeBytes(db, std::string(8192, 'x'));
       writeBytes(fs::path(db) += "-wal", "a journal that belongs to the bad file");
     }},
    {"TruncatedDatabase", "corrupt", true,
     [](const fs::path& db) {
       fillWithProgress(db);
       fs::resize_file(db, fs::file_size(db) / 2);
     }},
    {"ForeignDatabase", "corrupt", true,
     [](const fs::path& db) {
       runSql(db, "CREATE TABLE settings(name TEXT, level REAL); INSERT INTO settings VALUES('a', 1.5)");
     }},
    {"UnreadableFolderInItsPlace", "unreadable", true,
     [](const fs::path& db) {
       fs::create_directory(db);
       writeBytes(db / "inside", "x");
     }},
    {"UnreadablePermissions", "unreadable", false,
     [](const fs::path& db) {
       fillWithProgress(db);
       fs::permissions(db, fs::perms::none);
     }},
};

void PrintTo(const BadFileCase& bad, std::ostream* out) { *out << bad.name; }

class StoredSettingsBadFileTest : public StoredSettingsTest,
                                  public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(StoredSettingsBadFileTest, IsMovedAsideWithAMessageAndPlayGoesOnFromDefaults) {
  const BadFileCase& bad = GetParam();
  if (!bad.rootCanRead && geteuid() == 0) {
    GTEST_SKIP() << "running as root, which reads a file whatever its permissions; the folder "
                    "case covers an unreadable file";
  }
  bad.damage(db());
  const fs::path wal = fs::path(db()) += "-wal";
  const std::optional<std::string> originalWal =
      fs::exists(wal) ? std::optional(readBytes(wal)) : std::nullopt;
  const std::string original = fs::is_regular_file(db()) ? readBytes(db()) : std::string();

  auto store = openStore();

  ASSERT_EQ(log.lines().size(), 1u);
  const std::string& message = log.lines().front();
  const std::smatch found = [&] {
    std::smatch match;
    std::regex_search(message, match, std::regex(" moved it aside to (\\S+) "));
    return match;
  }();
  ASSERT_FALSE(found.empty()) << message;
  EXPECT_NE(message.find(db().string() + " is " + bad.tag), std::string::npos) << message;
  const fs::path aside = found[1].str();
  EXPECT_TRUE(std::regex_match(aside.filename().string(),
                               std::regex(std::string("settings\\.db\\.") + bad.tag +
                                          "-\\d{8}-\\d{6}")))
      << aside;
  ASSERT_TRUE(fs::exists(aside));
  if (!original.empty()) {
    fs::permissions(aside, fs::perms::owner_read);
    EXPECT_TRUE(readBytes(aside) == original) << "the bad file is kept as it was";
  }
  if (originalWal) {
    EXPECT_TRUE(readBytes(fs::path(aside) += "-wal") == *originalWal)
        << "the journal goes with its file, untouched";
  }

  EXPECT_TRUE(store->persistent());
  EXPECT_EQ(store->getInt("progress key 7"), 0);
  EXPECT_TRUE(store->setInt("Secore", 300));
  store.reset();
  EXPECT_EQ(openStore()->getInt("Secore"), 300) << "the fresh database keeps progress";
}

INSTANTIATE_TEST_SUITE_P(BadFiles, StoredSettingsBadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(StoredSettingsTest, ValuesOutsideInt32AreClampedAndOthersIgnoredWithAMessage) {
  runSql(db(),
         "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
         "INSERT INTO settings VALUES('Big', 1099511627776), ('Small', -1099511627776),"
         " ('Word', 'abc'), ('Half', 1.5), ('Fine', 42)");

  auto store = openStore();

  EXPECT_EQ(store->getInt("Big"), INT32_MAX);
  EXPECT_EQ(store->getInt("Small"), INT32_MIN);
  EXPECT_EQ(store->getInt("Word", -1), -1);
  EXPECT_EQ(store->getInt("Half", -1), -1);
  EXPECT_EQ(store->getInt("Fine"), 42);
  ASSERT_EQ(log.lines().size(), 4u);
  for (const char* key : {"\"Big\"", "\"Small\"", "\"Word\"", "\"Half\""}) {
    const bool named = std::any_of(log.lines().begin(), log.lines().end(), [&](const auto& line) {
      return line.find(key) != std::string::npos && line.find(db().string()) != std::string::npos;
    });
    EXPECT_TRUE(named) << key << " not reported with the file";
  }

  // The file still holds the wide value, so writing the clamped one must reach it.
  EXPECT_TRUE(store->setInt("Big", INT32_MAX));
  store.reset();
  log.clear();
  EXPECT_EQ(openStore()->getInt("Big"), INT32_MAX);
  EXPECT_EQ(log.lines().size(), 3u) << "only Small, Word and Half are still out of place";
}

TEST_F(StoredSettingsTest, FolderThatCannotBeCreatedLeavesPlayInMemoryAndSaysSo) {
  writeBytes(dir.path() / "plain-file", "x");
  const fs::path impossible = dir.path() / "plain-file" / "skyguard";

  auto store = StoredSettings::open(impossible, log);

  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find(impossible.string()), std::string::npos) << log.lines()[0];
  EXPECT_NE(log.lines()[0].find("will not be saved"), std::string::npos) << log.lines()[0];
  EXPECT_FALSE(store->persistent());
  EXPECT_FALSE(store->setInt("Secore", 300)) << "nothing was saved, so nothing may say so";
  EXPECT_EQ(store->getInt("Secore"), 300);
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_NE(log.lines()[1].find("\"Secore\""), std::string::npos) << log.lines()[1];
}

// Caps the size any file of this process may grow to, the way a full disk refuses an append.
// The limit holds for root too, which a read-only file or folder would not.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);  // fail the write instead of killing us
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(StoredSettingsTest, FailedWriteIsReportedNotSavedAndLaterWritesRetry) {
  auto store = openStore();
  ASSERT_TRUE(store->setInt("Levels", 4));
  const fs::path wal = fs::path(db()) += "-wal";
  ASSERT_TRUE(fs::exists(wal)) << "writes go through the journal";

  {
    FileSizeLimit full(fs::file_size(wal));
    EXPECT_FALSE(store->setInt("Secore", 300));
    EXPECT_FALSE(store->setInt("Enemy", 3));
  }
  ASSERT_EQ(log.lines().size(), 2u);
  for (const auto& [line, key] : {std::pair{log.lines()[0], "\"Secore\""},
                                  std::pair{log.lines()[1], "\"Enemy\""}}) {
    EXPECT_NE(line.find(key), std::string::npos) << line;
    EXPECT_NE(line.find(db().string()), std::string::npos) << line;
  }
  EXPECT_EQ(store->getInt("Secore"), 300) << "the value holds for the run";
  EXPECT_EQ(store->getInt("Enemy"), 3);

  EXPECT_TRUE(store->setInt("Secore", 300)) << "the same value again is a new attempt";
  store.reset();

  auto reopened = openStore();
  EXPECT_EQ(reopened->getInt("Secore"), 300);
  EXPECT_EQ(reopened->getInt("Enemy"), 0) << "a failed write must not turn up later";
  EXPECT_EQ(reopened->getInt("Levels"), 4);
  EXPECT_EQ(integrityCheck(db()), "ok");
}

// --- Where the settings live ---


TEST(StoredSettingsDefaultDir, FollowsTheDataHomeConvention) {
  struct Case {
    const char* dataHome;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/data", "/home/p", "/data/skyguard"},
      {"", "/home/p", "/home/p/.local/share/skyguard"},
      {"relative/dir", "/home/p", "/home/p/.local/share/skyguard"},
      {nullptr, "/home/p", "/home/p/.local/share/skyguard"},
      {nullptr, nullptr, "skyguard-data"},
  };
  for (const Case& c : cases) {
    EnvironmentVariable dataHome("XDG_DATA_HOME", c.dataHome);
    EnvironmentVariable home("HOME", c.home);
    EXPECT_EQ(StoredSettings::defaultDir(), fs::path(c.expected))
        << "XDG_DATA_HOME=" << (c.dataHome ? c.dataHome : "(unset)")
        << " HOME=" << (c.home ? c.home : "(unset)");
  }
}

}  // namespace
}  // namespace sky
