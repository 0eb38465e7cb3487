#pragma once
#include <cstdint>
#include <filesystem>

#include "fnd/Error.h"

namespace fnd {

// The app's own folders, all under one home folder as on the phone: Library (private data),
// Library/Preferences (user defaults), Library/Caches, Documents and tmp. Each folder is
// created the first time it is asked for. Thread-safe.
class Paths {
 public:
  // setHome() if called, else $QUILLOR_HOME, else $XDG_DATA_HOME/quillor, else
  // ~/.local/share/quillor.
  static std::filesystem::path home();
  // For --home and tests; folders asked for afterwards live under the new home, and so do
  // the files of UserDefaults::standard() and SecureStore::shared() from their next use.
  static void setHome(const std::filesystem::path& path);
  // Forgets setHome(): the home comes from the environment again (tests, between tests).
  static void resetHome();
  // Counts setHome() calls. What keeps files under the home compares it at each use and
  // looks its files up again only when it moved: looking them up means system calls.
  static std::uint64_t homeGeneration();

  static std::filesystem::path library();
  static std::filesystem::path preferences();
  static std::filesystem::path caches();
  static std::filesystem::path documents();
  static std::filesystem::path tmp();

  // Marks an existing file so backups leave it out: the extended attribute
  // kExcludedFromBackupAttribute set to "1". Fails when the file is missing or the file
  // system keeps no user attributes.
  static OptionalError excludeFromBackup(const std::filesystem::path& file);
  static bool isExcludedFromBackup(const std::filesystem::path& file);
};

inline constexpr const char* kExcludedFromBackupAttribute = "user.quillor.exclude-from-backup";
inline constexpr const char* kPathsErrorDomain = "fnd.paths";

}  // namespace fnd
