#include "fnd/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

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

}  // namespace

OptionalError writeFileAtomically(const std::filesystem::path& file, std::string_view contents,
                                  mode_t mode) {
  std::filesystem::path temp = file;
  temp += ".tmp";
  if (::unlink(temp.c_str()) != 0 && errno != ENOENT) {
    return fileError("cannot remove stale", temp, errno);
  }
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return fileError("cannot create", temp, errno);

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

std::optional<Json> readJsonObjectFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return Json::object();
  Json stored = Json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (!stored.is_object()) return std::nullopt;
  return stored;
}

}  // namespace fnd
