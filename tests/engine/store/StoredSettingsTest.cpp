/*
 * Runs the settings store against real SQLite files and checks what it reads, saves, logs and
 * announces, both in good order and under faults. Most tests open a store in a temporary folder,
 * write through it, then close and reopen it, so that the second store can only know what reached
 * the disk. The faults are real ones: a file size limit, a small filesystem filled up, permissions
 * taken away, a process killed while writing. Whatever would end or change the test process for
 * good happens in a child, and the parent judges its exit status or the text it reports.
 */
#include "engine/store/StoredSettings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
#include "engine/store/CommitNotice.h"
#include "tests/engine/store/StoreFiles.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using namespace sky::test;

// Gives each test its own folder and log. The stores are locals of the test bodies, so they close
// before the log and folder they were opened with are destroyed.
class StoredSettingsTest : public ::testing::Test {
 protected:
  StoredSettingsTest() { log.setEcho(false); }

  // Each call opens the same folder, so a call made after reset() reads back what the earlier
  // store left in the file.
  std::unique_ptr<StoredSettings> openStore() { return StoredSettings::open(dir.path(), log); }
  fs::path db() const { return dir.path() / "settings.db"; }

  TempDir dir;
  Log log;
};

// Neither "data" nor "skyguard" exists yet, so opening has to create both levels before it can
// create the file.
TEST_F(StoredSettingsTest, FreshInstallCreatesTheFileAndReadsDefaults) {
  const fs::path nested = dir.path() / "data" / "skyguard";
  auto store = StoredSettings::open(nested, log);

  EXPECT_TRUE(store->persistent());
  EXPECT_EQ(store->file(), nested / "settings.db");
  EXPECT_TRUE(fs::is_regular_file(store->file()));
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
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

  // A store in memory by choice reports its writes as successful, though persistent() is false.
  // One that fell back to memory after a fault returns false instead.
  auto memory = StoredSettings::inMemory(log);
  EXPECT_FALSE(memory->persistent());
  EXPECT_TRUE(memory->setInt("Coins", 40));
  EXPECT_EQ(memory->getInt("Coins"), 40);
}

// The writing store lives and ends in a child process, so the parent can find these values only in
// the file.
TEST_F(StoredSettingsTest, ProgressOutlivesTheProcessWithKeysExactlyAsGiven) {
  // The keys include an empty one, a non-ASCII one and one with a NUL inside, which needs the
  // explicit length 3 because a string built from the bare literal would end at "a". The values
  // include both ends of the 32-bit range.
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
  // "Car" is the beginning of the stored key "Car1", so a lookup by prefix would wrongly give 1
  // here.
  EXPECT_EQ(store->getInt("Car"), 0);
  EXPECT_TRUE(log.lines().empty());
}

// The child reports a number only after setInt returned true for it, so each number the parent
// reads stands for a completed write. The parent kills it after 100 reports but goes on reading
// until the pipe is empty, so more than 100 writes may have to be found again.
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
      // _exit skips destructors and exit handlers, so the child does not tear down its copy of the
      // parent's test. The codes tell the endings apart: 1 for a failed save, 2 for a failed
      // report, 3 for running out of numbers before the signal came.
      if (!store->setInt("k" + std::to_string(i), i + 1)) _exit(1);
      if (write(reports[1], &i, sizeof i) != sizeof i) _exit(2);
    }
    _exit(3);
  }
  // The parent has to give up its own write end. While it stayed open, read would never see the
  // end of the pipe after the child's death and the loop below would hang.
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

  // Checked before the store opens the file again, so nothing the store does on opening can hide
  // damage.
  EXPECT_EQ(integrityCheck(db()), "ok");
  auto store = openStore();
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  for (const std::int32_t n : completed) {
    // Key k<n> holds n + 1, so even k0 holds 1 and a lost write, which reads as 0, cannot pass for
    // a kept one.
    ASSERT_EQ(store->getInt("k" + std::to_string(n)), n + 1) << "completed write " << n << " lost";
  }
}

// --- Earlier installs, faults at open, write faults ---

TEST_F(StoredSettingsTest, RowsOfAnEarlierInstallAreReadAndGivenChecksums) {
  // The first format: no checksums, no identity, and some rows another program put there.
  ASSERT_EQ(runSql(db(),
                   "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
                   "INSERT INTO settings VALUES('Big', 1099511627776), ('Small', -1099511627776),"
                   " ('Word', 'abc'), ('Half', 1.5), ('Fine', 42), ('Levels', 3)"),
            "");

  auto store = openStore();

  EXPECT_TRUE(store->persistent());
  // 1099511627776 is 2 to the power 40, too wide for 32 bits, so it is clamped to the nearest end
  // of the range. Text and fractions have no nearest whole value to give, so those rows read as if
  // absent and the fallback -1 comes back.
  EXPECT_EQ(store->getInt("Big"), INT32_MAX);
  EXPECT_EQ(store->getInt("Small"), INT32_MIN);
  EXPECT_EQ(store->getInt("Word", -1), -1);
  EXPECT_EQ(store->getInt("Half", -1), -1);
  EXPECT_EQ(store->getInt("Fine"), 42);
  EXPECT_EQ(store->getInt("Levels"), 3);
  ASSERT_EQ(log.lines().size(), 4u) << "the four odd rows, each said once";
  for (const char* key : {"\"Big\"", "\"Small\"", "\"Word\"", "\"Half\""}) {
    const bool named = std::any_of(log.lines().begin(), log.lines().end(), [&](const auto& line) {
      // One line has to hold both the quoted key and the path; finding them in two separate lines
      // is not enough.
      return line.find(key) != std::string::npos && line.find(db().string()) != std::string::npos;
    });
    EXPECT_TRUE(named) << key << " not reported with the file";
  }
  // The file still holds the wide value, so writing the clamped one must reach it.
  EXPECT_TRUE(store->setInt("Big", INT32_MAX));
  // Closes the store so that the check and the next opening work on what it left in the file.
  store.reset();
  EXPECT_EQ(integrityCheck(db()), "ok");

  log.clear();
  // The store is a temporary that closes at the end of this statement, before the SQL below
  // changes the file. Big is no longer reported because its row now holds the clamped value.
  EXPECT_EQ(openStore()->getInt("Fine"), 42);
  EXPECT_EQ(log.lines().size(), 3u) << "only Small, Word and Half are still out of place";

  // Upgraded: a value changed behind the store's back is now found.
  ASSERT_EQ(runSql(db(), "UPDATE settings SET value = 43 WHERE key = 'Fine'"), "");
  log.clear();
  auto checked = openStore();
  // The row now says 43 while its checksum was made for 42, so the value is dropped and the
  // default 0 is read.
  EXPECT_EQ(checked->getInt("Fine"), 0);
  EXPECT_EQ(checked->getInt("Levels"), 3) << "the rows that pass their checks are kept";
  ASSERT_FALSE(log.lines().empty());
  EXPECT_NE(log.lines().back().find("1 value fails its checksum: \"Fine\""), std::string::npos) << log.lines().back();
}

// A plain file stands where a parent folder is needed, so creating the folder fails whoever runs
// the test, root included.
TEST_F(StoredSettingsTest, FolderThatCannotBeCreatedLeavesPlayInMemoryAndSaysSoOnce) {
  writeBytes(dir.path() / "plain-file", "x");
  const fs::path impossible = dir.path() / "plain-file" / "skyguard";

  auto store = StoredSettings::open(impossible, log);

  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find(impossible.string()), std::string::npos) << log.lines()[0];
  EXPECT_NE(log.lines()[0].find("will not be saved"), std::string::npos) << log.lines()[0];
  EXPECT_FALSE(store->persistent());
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(store->setInt("Secore", 300 + i)) << "nothing was saved";
  // The last of the hundred refused writes was 300 + 99, and memory still holds it although each
  // call returned false.
  EXPECT_EQ(store->getInt("Secore"), 399);
  EXPECT_EQ(log.lines().size(), 1u) << "said once, when the store opened";
}

// Caps the size any file of this process may grow to, the way a full disk refuses an append.
// The limit holds for root too, which a read-only file or folder would not. The store has the
// signal the kernel would send ignored, so the write fails instead of ending the process.
class FileSizeLimit {
 public:
  // Lowers only the soft limit and leaves the hard one as it was, so the destructor can raise the
  // soft limit again without privileges.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
};

// Two keys are written over and over while the file may not grow. Each failed call returns false,
// but the log gets one line a key, and the first write that succeeds afterwards also saves what
// was held back.
TEST_F(StoredSettingsTest, AWriteFaultIsSaidOncePerKeyAndOnceMoreWhenWritingWorksAgain) {
  auto store = openStore();
  ASSERT_TRUE(store->setInt("Levels", 4));
  // += appends to the file name without a separator and gives "settings.db-wal"; /= would look for
  // a file inside a folder. The copy is needed because db() returns a const path.
  const fs::path wal = fs::path(db()) += "-wal";
  ASSERT_TRUE(fs::exists(wal)) << "writes go through the journal";

  {
    // The limit equals the journal's present size, so the next append is refused while what is
    // already written stays readable.
    FileSizeLimit full(fs::file_size(wal));
    // A component writing every frame for ten seconds: one key the same, one changing.
    for (int frame = 0; frame < 600; ++frame) {
      EXPECT_FALSE(store->setInt("Secore", 300));
      EXPECT_FALSE(store->setInt("Enemy", frame));
    }
  }
  // 1200 failed calls leave two lines: neither the repeated value of Secore nor the changing value
  // of Enemy brings a second one.
  ASSERT_EQ(log.lines().size(), 2u) << "once per key";
  for (const auto& [line, key] : {std::pair{log.lines()[0], "\"Secore\""}, std::pair{log.lines()[1], "\"Enemy\""}}) {
    EXPECT_NE(line.find(key), std::string::npos) << line;
    EXPECT_NE(line.find(db().string()), std::string::npos) << line;
    EXPECT_NE(line.find("the disk is full or the file may not grow"), std::string::npos) << line;
  }
  EXPECT_EQ(store->getInt("Secore"), 300) << "the value holds for the run";
  EXPECT_EQ(store->getInt("Enemy"), 599);

  // The limit ended with the block above, so this write gets through and takes Secore and Enemy
  // along. The message counts those 2 held values and not Car1 itself.
  EXPECT_TRUE(store->setInt("Car1", 1));
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_NE(log.lines()[2].find("works again; saved the 2 values held since the fault"), std::string::npos)
      << log.lines()[2];
  store.reset();

  auto reopened = openStore();
  for (const auto& [key, value] : {std::pair{"Secore", 300}, std::pair{"Enemy", 599}, std::pair{"Car1", 1},
                                   std::pair{"Levels", 4}})
    EXPECT_EQ(reopened->getInt(key), value) << key;
  EXPECT_EQ(integrityCheck(db()), "ok");
}

// The page syncs its IndexedDB-backed folder on each notice: every commit that reached the file
// must be told (or the player's progress stays in memory only), and nothing else.
int commitsTold = 0;

// Goes through one store after another and counts the notices after each step, so a missing notice
// and a surplus one both show at the step that caused them.
TEST_F(StoredSettingsTest, EveryCommitThatReachedTheFileIsToldAndNothingElse) {
  commitsTold = 0;
  commit_notice::setListener([] { ++commitsTold; });
  // Compares the notices since the previous call and sets the counter back to zero, so the
  // expected number concerns one step only. Call it after each step, or the counts run together.
  auto told = [](const char* what, int expected) {
    EXPECT_EQ(commitsTold, expected) << what;
    commitsTold = 0;
  };
  auto store = openStore();
  told("a new file", 1);
  EXPECT_TRUE(store->setInt("Levels", 4));
  told("a new value", 1);
  EXPECT_TRUE(store->setInt("Levels", 4));
  told("the value already held", 0);
  {
    FileSizeLimit full(fs::file_size(fs::path(db()) += "-wal"));
    EXPECT_FALSE(store->setInt("Secore", 300));
    told("a failed write", 0);
  }
  // Secore is still held from the failed write. It and Unlock go to the file in a single commit,
  // hence one notice and not two.
  EXPECT_TRUE(store->setInt("Unlock", 1));
  told("a write that works again, with the held value", 1);
  // The new store is made first, then the assignment destroys the old one, so a notice sent on
  // closing would be counted by the next check.
  store = StoredSettings::inMemory(log);
  told("closing a store with nothing held", 0);
  EXPECT_TRUE(store->setInt("Levels", 5));
  told("a store in memory", 0);
  writeBytes(dir.path() / "plain-file", "x");
  store = StoredSettings::open(dir.path() / "plain-file" / "x", log);
  EXPECT_FALSE(store->setInt("Levels", 6));
  told("a store that could not open its file", 0);
  // Takes the listener away so that the stores of later tests do not go on counting here.
  commit_notice::setListener(nullptr);
}

// No later write succeeds here to carry the held value along, so closing is the last chance to
// save it. The limit has to end before reset(), or the closing write would be refused too.
TEST_F(StoredSettingsTest, AValueHeldByAFaultIsSavedWhenTheStoreCloses) {
  auto store = openStore();
  ASSERT_TRUE(store->setInt("Levels", 4));
  {
    FileSizeLimit full(fs::file_size(fs::path(db()) += "-wal"));
    EXPECT_FALSE(store->setInt("Secore", 300));
  }
  store.reset();
  EXPECT_EQ(openStore()->getInt("Secore"), 300);
}

// Repeats one value 600 times in each mode. The answer must stay what the first write gave, while
// neither the log nor the journal grows.
TEST_F(StoredSettingsTest, AnUnchangedValueIsNotWrittenAgainInAnyMode) {
  writeBytes(dir.path() / "plain-file", "x");
  struct Case {
    const char* name;
    std::function<std::unique_ptr<StoredSettings>()> make;
    bool saved;
  };
  // The flag is what setInt returns both for the first write and for each repeat: a repeat after a
  // fault stays false, because the value is still not in a file.
  const Case cases[] = {
      {"on disk", [&] { return openStore(); }, true},
      {"in memory by choice", [&] { return StoredSettings::inMemory(log); }, true},
      {"in memory after a fault", [&] { return StoredSettings::open(dir.path() / "plain-file" / "x", log); }, false},
  };
  const fs::path wal = fs::path(db()) += "-wal";
  for (const Case& c : cases) {
    auto store = c.make();
    EXPECT_EQ(store->setInt("Unlock", 5), c.saved) << c.name;
    const std::size_t lines = log.lines().size();
    // Both are measured after the first write, so only the repeats can change them. The journal
    // may be missing, since SQLite removes it when the last connection closes, and then counts as
    // 0 bytes.
    const auto journal = fs::exists(wal) ? fs::file_size(wal) : 0;
    for (int frame = 0; frame < 600; ++frame) EXPECT_EQ(store->setInt("Unlock", 5), c.saved) << c.name;
    EXPECT_EQ(log.lines().size(), lines) << c.name;
    EXPECT_EQ(fs::exists(wal) ? fs::file_size(wal) : 0, journal) << c.name << ": nothing more was committed";
  }
}

// Runs in a child because the signal for passing the limit ends a process by default. If the store
// did not have it ignored, the child would die and its report would not match.
TEST_F(StoredSettingsTest, AWritePastTheFileSizeLimitFailsLikeAFullDiskInsteadOfEndingTheGame) {
  const std::string report = reportFromChild([&] {
    signal(SIGXFSZ, SIG_DFL);  // as a fresh process starts
    Log childLog;
    childLog.setEcho(false);
    auto store = StoredSettings::open(dir.path(), childLog);
    store->setInt("Levels", 4);
    FileSizeLimit full(fs::file_size(fs::path(db()) += "-wal"));
    // The limit is still in force when this result is taken, and the report joins it to the last
    // line logged.
    const bool saved = store->setInt("Secore", 300);
    return std::string(saved ? "saved" : "not saved") + ": " +
           (childLog.lines().empty() ? std::string("no message") : childLog.lines().back());
  });
  // rfind with position 0 tries only the start of the text, so this checks a prefix.
  EXPECT_EQ(report.rfind("not saved: Stored settings: could not save \"Secore\" = 300", 0), 0u) << report;
  EXPECT_NE(report.find("the disk is full or the file may not grow"), std::string::npos) << report;
}

// A small filesystem of the test's own, so that the disk really fills and is then freed.
class SmallDisk {
 public:
  // Mounting needs privileges that a test run may lack. A failure is kept as text in why_ instead
  // of being thrown, so the test can skip itself and give the reason.
  explicit SmallDisk(const fs::path& at) : at_(at) {
    fs::create_directories(at_);
    mounted_ = mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=2m") == 0;
    if (!mounted_) why_ = std::string("cannot mount a small tmpfs here (") + std::strerror(errno) + ")";
  }
  ~SmallDisk() {
    // A lazy unmount works even while a file on the disk is still open.
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }

 private:
  fs::path at_;
  bool mounted_ = false;
  std::string why_;
};

// Writes until the disk refuses; returns the bytes written.
std::uintmax_t fillUp(const fs::path& file) {
  std::ofstream out(file, std::ios::binary);
  // Each block is flushed at once, so a refusal shows at the block that met it and not later from
  // the stream's buffer. A block the disk took only in part is not counted.
  const std::string block(4096, 'x');
  std::uintmax_t written = 0;
  while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) written += block.size();
  return written;
}

// Fills the disk, holds back 300 values, then frees room. The first later write must bring the
// held values to the file, and the other nineteen must work as usual.
TEST_F(StoredSettingsTest, AfterAFullDiskIsFreedEveryLaterWriteWorksAndNothingHeldIsLost) {
  SmallDisk disk(dir.path() / "disk");
  if (!disk.mounted()) GTEST_SKIP() << disk.why();
  const fs::path folder = dir.path() / "disk" / "data";
  auto store = StoredSettings::open(folder, log);
  ASSERT_TRUE(store->persistent());
  ASSERT_TRUE(store->setInt("Levels", 1));

  const fs::path filler = dir.path() / "disk" / "filler";
  const std::uintmax_t filled = fillUp(filler);
  // A fault long enough to hold back many values: each level's keys, the costumes, the cars.
  constexpr int kHeld = 300;
  for (int i = 0; i < kHeld; ++i) EXPECT_FALSE(store->setInt("held key " + std::to_string(i), i));
  ASSERT_GT(log.lines().size(), 1u) << "the fault was said";

  // The sizes are unsigned, so min keeps the difference from wrapping round when less than 1 MiB
  // was written. The filler then shrinks to nothing instead.
  fs::resize_file(filler, filled - std::min<std::uintmax_t>(filled, 1 << 20));  // 1 MiB freed
  log.clear();
  int worked = 0;
  for (int i = 0; i < 20; ++i) worked += store->setInt("later key " + std::to_string(i), i) ? 1 : 0;
  EXPECT_EQ(worked, 20) << "writes after the disk was freed" << (log.lines().empty() ? "" : ": " + log.lines().back());
  ASSERT_FALSE(log.lines().empty());
  // The log was cleared before the later writes, so its first line belongs to the write that found
  // the disk working again.
  EXPECT_NE(log.lines().front().find("works again; saved the " + std::to_string(kHeld) + " values held since the fault"),
            std::string::npos)
      << log.lines().front();

  store.reset();
  auto reopened = StoredSettings::open(folder, log);
  // The fallback -1 tells a lost key from a stored 0, which "held key 0" really has.
  for (int i = 0; i < kHeld; ++i) EXPECT_EQ(reopened->getInt("held key " + std::to_string(i), -1), i) << i;
  for (int i = 0; i < 20; ++i) EXPECT_EQ(reopened->getInt("later key " + std::to_string(i), -1), i) << i;
  reopened.reset();
  EXPECT_EQ(integrityCheck(folder / "settings.db"), "ok");
}

// Fills a store, then makes the folder and file read-only to whoever opens it next.
class ReadOnlyStorageTest : public StoredSettingsTest {
 protected:
  // The file is filled while it can still be written, and its bytes are noted last, for comparison
  // after the store has run. The folder loses its write permission too, so no journal or renamed
  // copy can be created beside the file.
  void SetUp() override {
    fillWithProgress(db(), 30);
    fs::permissions(db(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    original = readBytes(db());
  }
  std::string original;
};

// Runs in a child because a process that gave up root could not get it back for the tests that
// follow.
TEST_F(ReadOnlyStorageTest, ProgressIsShownWithOneMessageThatItWillNotBeSaved) {
  const std::string report = reportFromChild([&] {
    // Root writes whatever the permissions say, so the store runs as an ordinary user here.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return std::string("cannot drop root");
    Log childLog;
    childLog.setEcho(false);
    auto store = StoredSettings::open(dir.path(), childLog);
    int read = 0;
    // Counts the keys that hold their own index. The fallback -1 keeps a missing key 0 from
    // counting as read.
    for (int i = 0; i < 30; ++i) read += store->getInt("progress key " + std::to_string(i), -1) == i ? 1 : 0;
    const bool saved = store->setInt("Secore", 300);
    std::string text = "read " + std::to_string(read) + (store->persistent() ? ", persistent" : ", not persistent") +
                       (saved ? ", saved" : ", not saved") + ", " + std::to_string(childLog.lines().size()) +
                       " lines";
    for (const auto& line : childLog.lines()) text += "\n" + line;
    return text;
  });
  // The line count is taken after the refused write, so "1 lines" also shows that setInt added no
  // second message.
  EXPECT_EQ(report.rfind("read 30, not persistent, not saved, 1 lines\n", 0), 0u) << report;
  EXPECT_NE(report.find(db().string() + " cannot be written"), std::string::npos) << report;
  EXPECT_NE(report.find("showing the progress it holds (30 values)"), std::string::npos) << report;
  EXPECT_NE(report.find("progress will not be saved this run"), std::string::npos) << report;
  EXPECT_TRUE(readBytes(db()) == original) << "the file is left as it was";
  // Exactly one entry means the database alone: no journal left behind and no copy set aside.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << "nothing moved aside";
}

TEST_F(StoredSettingsTest, AFileOfANewerFormatIsReadAndLeftAsItIs) {
  fillWithProgress(db(), 30);
  ASSERT_EQ(runSql(db(), "PRAGMA user_version = 2"), "");
  // The bytes are taken after the format number was changed, so the comparison at the end shows
  // only what the store did.
  const std::string original = readBytes(db());

  auto store = openStore();

  EXPECT_FALSE(store->persistent());
  EXPECT_EQ(store->getInt("progress key 29"), 29);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("newer version of the game (format 2; this one reads up to 1)"), std::string::npos)
      << log.lines()[0];
  EXPECT_NE(log.lines()[0].find("will not be saved"), std::string::npos) << log.lines()[0];
  EXPECT_FALSE(store->setInt("Secore", 300));
  // Closing comes before the comparison, so a write made on closing would be noticed as well.
  store.reset();
  EXPECT_TRUE(readBytes(db()) == original);
}

// --- Where the settings live ---


TEST(StoredSettingsDefaultDir, FollowsTheDataHomeConvention) {
  struct Case {
    const char* dataHome;
    const char* home;
    const char* expected;
  };
  // An absolute XDG_DATA_HOME wins. An empty, relative or unset one is passed over for
  // .local/share under HOME, and with neither variable the result is a relative folder. A null
  // pointer in the table stands for an unset variable.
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
