/*
 * Reads a whole file in 4096-byte chunks with plain system calls, returning empty text when the
 * open or any read fails.
 */
#include "tests/support/ProcFile.h"

#include <fcntl.h>
#include <unistd.h>

namespace qltest {

std::string readProcFile(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string text;
  char buffer[4096];
  ssize_t got;
  while ((got = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
  ::close(fd);
  return got < 0 ? std::string() : text;
}

}  // namespace qltest
