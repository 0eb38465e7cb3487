// The readers of every file the app keeps: the user defaults, the secure store and the
// settings. Any bytes read as values, as an empty store, or as a settings error.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fnd/Log.h"
#include "fnd/SecureStore.h"
#include "fnd/Settings.h"
#include "fnd/UserDefaults.h"

namespace {

const std::filesystem::path& folder() {
  static const std::filesystem::path* path = [] {
    // In memory: every store write is flushed, which on a disk slows the fuzzer to a crawl.
    char pattern[] = "/dev/shm/quillor-fuzz-store-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    return new std::filesystem::path(pattern);
  }();
  return *path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fnd::LogCapture quiet;  // keeps the log off stderr, one input at a time
  const std::filesystem::path file = folder() / "store.json";
  std::filesystem::remove_all(folder());
  std::filesystem::create_directories(folder());
  auto write = [&] {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                static_cast<std::streamsize>(size));
  };

  write();
  {
    fnd::UserDefaults defaults(file);
    (void)defaults.integer("count");
    (void)defaults.string("name");
    defaults.set("written", 1);
  }
  write();
  {
    fnd::SecureStore store(file);
    (void)store.get("token");
    (void)store.set("token", "t");
  }
  write();
  try {
    (void)fnd::Settings::load(file.string());
  } catch (const fnd::SettingsError&) {
  }
  return 0;
}
