// What a stored-settings write costs on the main thread: a commit with a sync to disk, or
// nothing when the file already holds the value. Run on the disk the game will use.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/StoredSettings.h"

namespace {

namespace fs = std::filesystem;

// A store on a fresh file of its own; the folder goes when the benchmark ends.
struct FileStore {
  FileStore() : dir(fs::temp_directory_path() / ("skyguard-bench-" + std::to_string(getpid()))) {
    fs::remove_all(dir);
    log.setEcho(false);
    store = sky::StoredSettings::open(dir, log);
  }
  ~FileStore() {
    store.reset();
    fs::remove_all(dir);
  }
  fs::path dir;
  sky::Log log;
  std::unique_ptr<sky::StoredSettings> store;
};

void StoredSettingsWrite(benchmark::State& state) {
  FileStore file;
  auto& store = file.store;
  std::int32_t value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store->setInt("Secore", ++value));
  }
}
BENCHMARK(StoredSettingsWrite);

// The same value again, as a component writing a key every frame does.
void StoredSettingsRewriteSameValue(benchmark::State& state) {
  FileStore file;
  auto& store = file.store;
  store->setInt("Unlock", 5);
  for (auto _ : state) {
    benchmark::DoNotOptimize(store->setInt("Unlock", 5));
  }
}
BENCHMARK(StoredSettingsRewriteSameValue);

void StoredSettingsRead(benchmark::State& state) {
  sky::Log log;
  auto store = sky::StoredSettings::inMemory(log);
  store->setInt("Levels", 3);
  for (auto _ : state) {
    benchmark::DoNotOptimize(store->getInt("Levels"));
  }
}
BENCHMARK(StoredSettingsRead);

}  // namespace
