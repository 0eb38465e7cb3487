#include "fnd/AtomicFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <mutex>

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
  {
    auto& slot = writeFault();
    std::lock_guard lock(slot.mutex);
    if (slot.fault) {
      if (auto error = slot.fault(file)) return error;
    }
  }
  // Earlier builds wrote through one shared "<file>.tmp"; one left by a crash is never reused.
  std::filesystem::path legacyTemp = file;
  legacyTemp += ".tmp";
  ::unlink(legacyTemp.c_str());
  std::string pattern = file.string() + ".tmp-XXXXXX";
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return fileError("cannot create", pattern, errno);
  const std::filesystem::path temp = pattern;

  const char* failedStep = nullptr;
  if (::fchmod(fd, mode) != 0) {
    failedStep = "cannot set the mode of";
  } else if (!writeAll(fd, contents)) {
    failedStep = "cannot write";
  } else if (::fsync(fd) != 0) {
    failedStep = "cannot flush";
  }
  int code = errno;
  if (::close(fd) != 0 && !failedStep) {
    failedStep = "cannot close";
    code = errno;
  }
  if (!failedStep && ::rename(temp.c_str(), file.c_str()) != 0) {
    failedStep = "cannot rename";
    code = errno;
  }
  if (failedStep) {
    ::unlink(temp.c_str());
    return fileError(failedStep, temp, code);
  }
  syncDirectory(file.parent_path());
  return std::nullopt;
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
