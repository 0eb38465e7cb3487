/*
 * Resolves the home folder and creates folders under it on demand, open to the owner alone. home()
 * takes the path given to setHome(), else one derived from the environment. Each folder accessor
 * goes through home(), so a new home or environment takes effect on the next call;
 * homeGeneration() counts home changes for callers that cache paths.
 */
#include "fnd/Paths.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <system_error>

namespace fnd {
namespace {

namespace fs = std::filesystem;

std::mutex& homeMutex() {
  static std::mutex mutex;
  return mutex;
}
std::optional<fs::path>& explicitHome() {
  static std::optional<fs::path> home;
  return home;
}
std::atomic<std::uint64_t> homeMoves{0};

// A variable set to the empty string counts as unset, so the lookup falls through to the next
// source.
const char* nonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

fs::path defaultHome() {
  if (const char* home = nonEmptyEnv("QUILLOR_HOME")) return home;
  if (const char* data = nonEmptyEnv("XDG_DATA_HOME")) return fs::path(data) / "quillor";
  if (const char* user = nonEmptyEnv("HOME")) return fs::path(user) / ".local/share/quillor";
  // No home at all (a bare service account): stay inside the working directory.
  return fs::current_path() / ".quillor";
}

// Creates the missing folders of `dir` readable by the user alone, like the phone's app
// sandbox, whatever the umask. A failure shows up when the folder is used.
fs::path ensured(fs::path dir) {
  std::error_code ec;
  // An existing folder costs one stat call. A stat error is ignored and creation is tried anyway.
  if (fs::is_directory(dir, ec)) return dir;
  fs::path partial;
  for (const auto& part : dir) {
    partial /= part;
    // For /a/b the loop tries /, /a, then /a/b. mkdir fails on folders that already exist, and
    // those keep their mode. After a successful mkdir, chmod forces 0700 past the umask.
    if (::mkdir(partial.c_str(), 0700) == 0) ::chmod(partial.c_str(), 0700);
  }
  return dir;
}

}  // namespace

fs::path Paths::home() {
  std::lock_guard lock(homeMutex());
  return ensured(explicitHome() ? *explicitHome() : defaultHome());
}

void Paths::setHome(const fs::path& path) {
  std::lock_guard lock(homeMutex());
  // Made absolute now, so a later change of working directory cannot move the home.
  explicitHome() = fs::absolute(path);
  ++homeMoves;
}

void Paths::resetHome() {
  std::lock_guard lock(homeMutex());
  // Without an earlier setHome() nothing changes here, so the generation stays the same.
  if (!explicitHome()) return;
  explicitHome().reset();
  ++homeMoves;
}

std::uint64_t Paths::homeGeneration() { return homeMoves.load(); }

fs::path Paths::library() { return ensured(home() / "Library"); }
fs::path Paths::preferences() { return ensured(home() / "Library" / "Preferences"); }
fs::path Paths::caches() { return ensured(home() / "Library" / "Caches"); }
fs::path Paths::documents() { return ensured(home() / "Documents"); }
fs::path Paths::tmp() { return ensured(home() / "tmp"); }

OptionalError Paths::excludeFromBackup(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    return Error{kPathsErrorDomain, ENOENT, "no file at " + file.string(), Json::object()};
  }
  // Flags 0 create the attribute or replace its value. errno is saved at once, before building the
  // message can change it.
  if (setxattr(file.c_str(), kExcludedFromBackupAttribute, "1", 1, 0) != 0) {
    int code = errno;
    return Error{kPathsErrorDomain, code,
                 "cannot mark " + file.filename().string() + " excluded from backup: " +
                     std::strerror(code),
                 Json::object()};
  }
  return std::nullopt;
}

bool Paths::isExcludedFromBackup(const fs::path& file) {
  char value = 0;
  // A value longer than one byte makes getxattr fail, so only the exact value "1" counts as
  // marked.
  return getxattr(file.c_str(), kExcludedFromBackupAttribute, &value, 1) == 1 && value == '1';
}

}  // namespace fnd
