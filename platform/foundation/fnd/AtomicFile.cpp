#include "fnd/AtomicFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "fnd/Clock.h"
#include "fnd/JsonDepth.h"
#include "fnd/Log.h"

namespace fnd {
namespace {

Error fileError(const std::string& what, const std::filesystem::path& path, int code) {
  return Error{kAtomicFileErrorDomain, code,
               what + " " + path.string() + ": " + std::strerror(code), Json::object()};
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void syncDirectory(const std::filesystem::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

struct WriteFault {
  std::mutex mutex;
  std::function<OptionalError(const std::filesystem::path&)> fault;
};
WriteFault& writeFault() {
  static WriteFault* slot = new WriteFault();  // used by writes on any thread until exit
  return *slot;
}

// The test hook's answer for a write of `file`. Asked outside the lock: a hook that holds one
// write back must not hold back the writes of other files.
OptionalError injectedFault(const std::filesystem::path& file) {
  std::function<OptionalError(const std::filesystem::path&)> fault;
  {
    auto& slot = writeFault();
    std::lock_guard lock(slot.mutex);
    fault = slot.fault;
  }
  return fault ? fault(file) : std::nullopt;
}

// Whether `name` is a write's temp file: "<file>.tmp-" and mkostemp's six letters or digits.
bool isTemporaryFileName(const std::string& name) {
  constexpr std::string_view kMark = ".tmp-";
  constexpr std::size_t kSuffix = 6;
  if (name.size() <= kMark.size() + kSuffix) return false;
  const std::size_t mark = name.size() - kSuffix - kMark.size();
  if (name.compare(mark, kMark.size(), kMark) != 0) return false;
  return std::all_of(name.end() - kSuffix, name.end(), [](unsigned char c) { return std::isalnum(c); });
}

// Creates the temp file of a write to `file`, locked for as long as the write runs, so a
// sweep (removeAbandonedTemporaryFiles) never takes it from a running write. -1 with errno
// on failure. Where the file system refuses locks, the sweep cannot lock the file either,
// and leaves it.
int createLockedTemporaryFile(const std::filesystem::path& file, std::filesystem::path& temp) {
  for (;;) {
    std::string pattern = file.string() + ".tmp-XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    int locked;
    do {
      locked = ::flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    // A sweep may have taken the file between its creation and the lock: it is then gone from
    // the folder, and the write takes another.
    struct stat info {};
    if (locked == 0 && ::fstat(fd, &info) == 0 && info.st_nlink == 0) {
      ::close(fd);
      continue;
    }
    temp = pattern;
    return fd;
  }
}

// Writes `contents` to a locked temp file of its own, flushes it, and `place`s it at `file`
// (0, or -1 with errno, as rename does). The temp file stays locked until it is placed.
template <typename Place>
OptionalError writeAside(const std::filesystem::path& file, std::string_view contents, mode_t mode, Place place) {
  if (auto error = injectedFault(file)) return error;
  std::filesystem::path temp;
  const int fd = createLockedTemporaryFile(file, temp);
  if (fd < 0) return fileError("cannot create", file.string() + ".tmp-XXXXXX", errno);

  const char* failedStep = nullptr;
  if (::fchmod(fd, mode) != 0) {
    failedStep = "cannot set the mode of";
  } else if (!writeAll(fd, contents)) {
    failedStep = "cannot write";
  } else if (::fsync(fd) != 0) {
    failedStep = "cannot flush";
  } else if (place(temp.c_str(), file.c_str()) != 0) {
    failedStep = "cannot rename";
  }
  const int code = errno;
  if (failedStep) ::unlink(temp.c_str());
  // After the flush a close has nothing left to report about the bytes.
  ::close(fd);
  if (failedStep) return fileError(failedStep, temp, code);
  syncDirectory(file.parent_path());
  return std::nullopt;
}

// Reads a whole file through its descriptor, so a folder or an I/O error is an error value.
OptionalError readWhole(const std::filesystem::path& file, std::string& out, bool& missing) {
  missing = false;
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) {
      missing = true;
      return std::nullopt;
    }
    return fileError("cannot open", file, errno);
  }
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int code = errno;
      ::close(fd);
      return fileError("cannot read", file, code);
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return std::nullopt;
}

}  // namespace

OptionalError writeFileAtomically(const std::filesystem::path& file, std::string_view contents,
                                  mode_t mode) {
  // Earlier builds wrote through one shared "<file>.tmp"; one left by a crash is never reused.
  std::filesystem::path legacyTemp = file;
  legacyTemp += ".tmp";
  ::unlink(legacyTemp.c_str());
  return writeAside(file, contents, mode, [](const char* from, const char* to) { return ::rename(from, to); });
}

OptionalError writeNewFileAtomically(const std::filesystem::path& file, std::string_view contents, mode_t mode,
                                     RenameWithoutReplacing rename) {
  return writeAside(file, contents, mode, [rename](const char* from, const char* to) {
    int placed = rename(from, to);
    if (placed != 0 && (errno == EINVAL || errno == ENOSYS)) {
      // A link never replaces either; the temp name then goes as a failed write's would.
      placed = ::link(from, to);
      if (placed == 0) ::unlink(from);
    }
    return placed;
  });
}

std::size_t removeAbandonedTemporaryFiles(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::size_t removed = 0;
  std::vector<fs::path> folders;
  std::error_code ec;
  // One folder at a time, not one walk of the whole tree: a walk ends at the first folder that
  // goes while it runs (a purge takes one away), and the folders after it would go unswept.
  for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    const fs::file_type type = it->symlink_status(typeError).type();
    if (type == fs::file_type::directory) folders.push_back(it->path());
    if (type != fs::file_type::regular) continue;
    if (!isTemporaryFileName(it->path().filename().string())) continue;
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    // Held by its write while that runs, in any process; let go when the write ends or its
    // process does. The name must still be the file locked: a write that ended meanwhile
    // has renamed it away.
    struct stat locked {}, named {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &locked) == 0 &&
        ::lstat(it->path().c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
        locked.st_ino == named.st_ino && ::unlink(it->path().c_str()) == 0) {
      ++removed;
    }
    ::close(fd);
  }
  for (const auto& inner : folders) removed += removeAbandonedTemporaryFiles(inner);
  return removed;
}

OptionalError shrinkFileInPlace(const std::filesystem::path& file, std::string_view contents) {
  int fd = ::open(file.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return fileError("cannot open", file, errno);
  struct stat info {};
  const char* failedStep = nullptr;
  if (::fstat(fd, &info) != 0) {
    failedStep = "cannot inspect";
  } else if (static_cast<std::size_t>(info.st_size) < contents.size()) {
    errno = EFBIG;
    failedStep = "cannot shrink";
  } else if (::lseek(fd, 0, SEEK_SET) != 0 || !writeAll(fd, contents)) {
    failedStep = "cannot write";
  } else if (::ftruncate(fd, static_cast<off_t>(contents.size())) != 0) {
    failedStep = "cannot truncate";
  } else if (::fsync(fd) != 0) {
    failedStep = "cannot flush";
  }
  int code = errno;
  ::close(fd);
  if (failedStep) return fileError(failedStep, file, code);
  return std::nullopt;
}

JsonObjectFile readJsonObjectFile(const std::filesystem::path& file) {
  JsonObjectFile result;
  std::string text;
  bool missing = false;
  if (auto error = readWhole(file, text, missing)) {
    result.error = std::move(error);
    return result;
  }
  if (missing) return result;
  Json stored = jsonTextTooDeep(text) ? Json(nullptr)
                                      : Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!stored.is_object()) {
    result.error = Error{kAtomicFileErrorDomain, EILSEQ,
                         file.string() + " does not hold a JSON object in UTF-8", Json::object()};
    return result;
  }
  result.values = std::move(stored);
  return result;
}

int renameWithoutReplacing(const char* from, const char* to) {
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

std::string moveFileAside(const std::filesystem::path& file, RenameWithoutReplacing rename) {
  const auto seconds = static_cast<long long>(std::floor(Clock::current().wallTime()));
  std::filesystem::path stamped = file;
  stamped += ".corrupt-" + std::to_string(seconds);
  for (int copy = 1;; ++copy) {
    std::filesystem::path aside = stamped;
    if (copy > 1) aside += "-" + std::to_string(copy);
    // Never over a copy set aside before: that one may be all that is left of a state.
    int moved = rename(file.c_str(), aside.c_str());
    if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) {
      moved = ::link(file.c_str(), aside.c_str());
      if (moved == 0 && ::unlink(file.c_str()) != 0) {
        return "kept a copy as " + aside.filename().string() + " but cannot remove it: " + std::strerror(errno);
      }
    }
    if (moved == 0) return "moved it aside as " + aside.filename().string();
    if (errno != EEXIST) return std::string("cannot move it aside: ") + std::strerror(errno);
  }
}

Json loadJsonStore(const std::filesystem::path& file, std::string_view owner) {
  JsonObjectFile stored = readJsonObjectFile(file);
  if (!stored.error) return std::move(stored.values);
  log(std::string(owner) + ": ignoring unreadable " + file.filename().string() + " (" +
      stored.error->description + "); " + moveFileAside(file));
  return Json::object();
}

void setAtomicWriteFaultForTesting(
    std::function<OptionalError(const std::filesystem::path&)> fault) {
  auto& slot = writeFault();
  std::lock_guard lock(slot.mutex);
  slot.fault = std::move(fault);
}

}  // namespace fnd
