// Damaged settings files: each kind is found, the file is moved aside exactly as it was (with its
// journal), the player is told in one line, and every value that still passes its checks is kept
// in a fresh file.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <functional>
#include <optional>
#include <regex>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/StoredSettings.h"
#include "tests/engine/store/StoreFiles.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using namespace sky::test;

constexpr int kValues = 500;

struct DamageCase {
  const char* name;
  const char* tag;      // the word in the message and in the name the file is moved aside to
  const char* why;      // a part of what the message says is wrong
  const char* result;   // what was kept, as a pattern
  bool rootCanRead;     // false: root reads it anyway, so the case cannot be made as root
  std::function<void(const fs::path& db)> damage;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

// Replaces the first occurrence of from in the file by to (same length).
void patch(const fs::path& db, const std::string& from, const std::string& to) {
  std::string bytes = readBytes(db);
  const auto at = bytes.find(from);
  ASSERT_NE(at, std::string::npos) << "no " << from << " in the file";
  bytes.replace(at, from.size(), to);
  writeBytes(db, bytes);
}

void bindSocket(const fs::path& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, path.c_str());
  EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  close(fd);  // the socket file stays
}

void setByte(const fs::path& db, std::size_t offset, char value) {
  std::string bytes = readBytes(db);
  bytes[offset] = value;
  writeBytes(db, bytes);
}

void cutShort(const fs::path& db, std::uintmax_t bytes) {
  fillWithProgress(db, kValues);
  fs::resize_file(db, fs::file_size(db) - bytes);
}

// The journal of another copy of the game, which never got to fold it into its file.
void foreignJournal(const fs::path& db) {
  fillWithProgress(db, kValues);
  TempDir other;
  Log quiet;
  quiet.setEcho(false);
  auto store = StoredSettings::open(other.path(), quiet);
  for (int i = 0; i < kValues; ++i) store->setInt("progress key " + std::to_string(i), -i);
  fs::copy_file(other.path() / "settings.db-wal", fs::path(db) += "-wal");
}

const std::string kAll = "kept " + std::to_string(kValues) + " of " + std::to_string(kValues) + " values";

const DamageCase kDamage[] = {
    {"NotADatabase", "damaged", "it is not a database", "starting from defaults", true,
     [](const fs::path& db) {
       writeBytes(db, std::string(8192, 'x'));
       writeBytes(fs::path(db) += "-wal", "a journal that belongs to the bad file");
     }},
    {"NameAtTheStartDamaged", "damaged", "it is not a database", kAll.c_str(), true,
     [](const fs::path& db) {
       fillWithProgress(db, kValues);
       setByte(db, 0, 'Q');
     }},
    {"WriteVersionByteFlipped", "damaged", "its header names file format versions 130 and 2 (this game reads 1 and 2): the header is damaged or of a newer format",
     kAll.c_str(), true,
     [](const fs::path& db) {
       fillWithProgress(db, kValues);
       setByte(db, 18, static_cast<char>(0x82));
     }},
    {"ReadVersionByteFlipped", "damaged", "its header names file format versions 2 and 3",
     kAll.c_str(), true,
     [](const fs::path& db) {
       fillWithProgress(db, kValues);
       setByte(db, 19, 3);
     }},
    {"PageSizeDamaged", "damaged", "its header gives a page size of 4097, which no database has", "starting from defaults", true,
     [](const fs::path& db) {
       fillWithProgress(db, kValues);
       setByte(db, 17, 1);
     }},
    {"CutShortByOneByte", "damaged", "not a whole number of 4096-byte pages", "kept \\d+ of \\d+ values.*", true,
     [](const fs::path& db) { cutShort(db, 1); }},
    {"CutShortByEightBytes", "damaged", "not a whole number of 4096-byte pages", "kept \\d+ of \\d+ values.*", true,
     [](const fs::path& db) { cutShort(db, 8); }},
    {"CutShortByAWholePage", "damaged", "but its header counts 8 pages", "kept the \\d+ values it could still read", true,
     [](const fs::path& db) { cutShort(db, 4096); }},
    {"CutInHalf", "damaged", "but its header counts 8 pages", "kept the \\d+ values it could still read", true,
     [](const fs::path& db) {
       fillWithProgress(db, kValues);
       fs::resize_file(db, fs::file_size(db) / 2);
     }},
    {"KeyOutOfOrder", "damaged", "integrity check: ", "kept 499 of 500 values; lost \"progress kez 250\"", true,
     // Still a valid row, but no longer in key order: only the full integrity check sees it.
     [](const fs::path& db) {
       fillWithProgress(db, kValues);
       patch(db, "progress key 250", "progress kez 250");
     }},
    {"ValueFlipped", "damaged", "1 value fails its checksum: \"progress key 7\"",
     "kept 499 of 500 values; lost \"progress key 7\"", true,
     // The row's value byte (7) follows its key; SQLite has no way to see the change.
     [](const fs::path& db) {
       fillWithProgress(db, kValues);
       patch(db, std::string("progress key 7") + '\x07', std::string("progress key 7") + '\x05');
     }},
    {"AnotherDatabasesJournal", "damaged", "", kAll.c_str(), true, foreignJournal},
    {"ForeignDatabase", "damaged", "not a settings table", "starting from defaults", true,
     [](const fs::path& db) {
       runSql(db, "CREATE TABLE settings(name TEXT, level REAL); INSERT INTO settings VALUES('a', 1.5)");
     }},
    {"OtherDatabase", "damaged", "it is some other database", "starting from defaults", true,
     [](const fs::path& db) { runSql(db, "CREATE TABLE scores(name TEXT)"); }},
    // Not files at all: never opened (a FIFO would block the game for ever), moved aside unread.
    {"FolderInItsPlace", "damaged", "it is a folder, not a regular file", "starting from defaults", true,
     [](const fs::path& db) {
       fs::create_directory(db);
       writeBytes(db / "inside", "x");
     }},
    {"FifoInItsPlace", "damaged", "it is a FIFO (named pipe), not a regular file", "starting from defaults", true,
     [](const fs::path& db) { ASSERT_EQ(mkfifo(db.c_str(), 0600), 0); }},
    {"SocketInItsPlace", "damaged", "it is a socket, not a regular file", "starting from defaults", true,
     [](const fs::path& db) { bindSocket(db); }},
    // The file itself is read alone, since its journal cannot be.
    {"FifoAsItsJournal", "damaged", "its journal settings.db-wal is a FIFO (named pipe), not a regular file", kAll.c_str(),
     true,
     [](const fs::path& db) {
       fillWithProgress(db, kValues);
       fs::remove(fs::path(db) += "-wal");
       ASSERT_EQ(mkfifo((fs::path(db) += "-wal").c_str(), 0600), 0);
     }},
    {"UnreadablePermissions", "unreadable", "", "starting from defaults", false,
     [](const fs::path& db) {
       fillWithProgress(db, kValues);
       fs::permissions(db, fs::perms::none);
     }},
};

class StoredSettingsDamageTest : public ::testing::TestWithParam<DamageCase> {
 protected:
  StoredSettingsDamageTest() { log.setEcho(false); }
  fs::path db() const { return dir.path() / "settings.db"; }

  TempDir dir;
  Log log;
};

TEST_P(StoredSettingsDamageTest, IsFoundMovedAsideAsItWasAndWhatPassesItsChecksIsKept) {
  const DamageCase& c = GetParam();
  if (!c.rootCanRead && geteuid() == 0) {
    GTEST_SKIP() << "running as root, which reads a file whatever its permissions; FolderInItsPlace covers an "
                    "unreadable file";
  }
  c.damage(db());
  const fs::path wal = fs::path(db()) += "-wal";
  const std::optional<std::string> originalWal =
      fs::is_regular_file(wal) ? std::optional(readBytes(wal)) : std::nullopt;
  const std::string original = fs::is_regular_file(db()) ? readBytes(db()) : std::string();

  auto store = StoredSettings::open(dir.path(), log);

  ASSERT_EQ(log.lines().size(), 1u) << (log.lines().empty() ? "no message" : log.lines().back());
  const std::string& message = log.lines().front();
  EXPECT_EQ(message.find('\n'), std::string::npos) << "one line: " << message;
  std::smatch found;
  ASSERT_TRUE(std::regex_search(message, found, std::regex(" moved it aside to (\\S+) and (.*)$"))) << message;
  EXPECT_NE(message.find(db().string() + " is " + c.tag + " ("), std::string::npos) << message;
  EXPECT_NE(message.find(c.why), std::string::npos) << message;
  EXPECT_TRUE(std::regex_match(found[2].str(), std::regex(c.result))) << message;
  const fs::path aside = found[1].str();
  EXPECT_TRUE(std::regex_match(aside.filename().string(),
                               std::regex(std::string("settings\\.db\\.") + c.tag + "-\\d{8}-\\d{6}")))
      << aside;
  ASSERT_TRUE(fs::exists(aside));
  if (!original.empty()) {
    fs::permissions(aside, fs::perms::owner_read);
    EXPECT_TRUE(readBytes(aside) == original) << "the damaged file is kept as it was";
  }
  if (originalWal) {
    EXPECT_TRUE(readBytes(fs::path(aside) += "-wal") == *originalWal) << "the journal goes with its file, untouched";
  }

  // What was kept is in the fresh file, which opens clean and keeps new progress.
  EXPECT_TRUE(store->persistent());
  std::map<std::string, std::int32_t> kept;
  for (int i = 0; i < kValues; ++i) {
    const std::string key = "progress key " + std::to_string(i);
    if (const std::int32_t value = store->getInt(key, -1); value != -1) {
      EXPECT_EQ(value, i) << key << ": a kept value is the one that was saved";
      kept[key] = value;
    }
  }
  if (c.result == kAll) {
    EXPECT_EQ(kept.size(), std::size_t{kValues});
  }
  EXPECT_TRUE(store->setInt("Secore", 300));
  store.reset();
  log.clear();
  auto reopened = StoredSettings::open(dir.path(), log);
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  EXPECT_EQ(reopened->getInt("Secore"), 300);
  for (const auto& [key, value] : kept) EXPECT_EQ(reopened->getInt(key), value) << key;
  EXPECT_EQ(integrityCheck(db()), "ok");
}

INSTANTIATE_TEST_SUITE_P(Kinds, StoredSettingsDamageTest, ::testing::ValuesIn(kDamage),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace sky
