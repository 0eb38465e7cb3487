#include "gfx/WholeImageFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string_view>
#include <vector>

namespace gfx {
namespace {

// The bytes of an open file, read a window at a time as they are asked for.
class FileBytes {
 public:
  FileBytes(int fd, std::uint64_t size) : fd_(fd), size_(size) {}

  std::uint64_t size() const { return size_; }

  // The byte at `offset`; -1 past the end or when it cannot be read.
  int at(std::uint64_t offset) {
    if (offset >= size_) return -1;
    if (offset < start_ || offset >= start_ + window_.size()) {
      window_.resize(kWindow);
      ssize_t n;
      do {
        n = ::pread(fd_, window_.data(), window_.size(), static_cast<off_t>(offset));
      } while (n < 0 && errno == EINTR);
      window_.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
      start_ = offset;
      if (window_.empty()) return -1;
    }
    return window_[offset - start_];
  }

  // The big-endian (or little-endian) number of `count` bytes at `offset`; -1 when cut off.
  std::int64_t number(std::uint64_t offset, int count, bool bigEndian = true) {
    std::int64_t value = 0;
    for (int i = 0; i < count; ++i) {
      const int byte = at(offset + (bigEndian ? i : count - 1 - i));
      if (byte < 0) return -1;
      value = value << 8 | byte;
    }
    return value;
  }

  bool matches(std::uint64_t offset, std::string_view expected) {
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (at(offset + i) != static_cast<unsigned char>(expected[i])) return false;
    }
    return true;
  }

 private:
  static constexpr std::size_t kWindow = 64 * 1024;
  int fd_;
  std::uint64_t size_;
  std::uint64_t start_ = 0;
  std::vector<unsigned char> window_;
};

// Chunk by chunk (length, type, data, CRC) to the IEND chunk.
bool isWholePNG(FileBytes& bytes) {
  std::uint64_t offset = 8;
  for (;;) {
    const std::int64_t length = bytes.number(offset, 4);
    if (length < 0) return false;
    if (bytes.matches(offset + 4, "IEND")) return offset + 12 + static_cast<std::uint64_t>(length) <= bytes.size();
    offset += 12 + static_cast<std::uint64_t>(length);
  }
}

// The end marker can only be a marker: inside the scans a 0xFF byte of the data is followed by
// 0x00, and inside a segment the length steps over it.
bool isWholeJPEG(FileBytes& bytes) {
  constexpr int kEnd = 0xD9, kStartOfScan = 0xDA;
  const bool endsWithEndMarker = bytes.at(bytes.size() - 2) == 0xFF && bytes.at(bytes.size() - 1) == kEnd;
  std::uint64_t offset = 2;
  for (;;) {
    if (bytes.at(offset) != 0xFF) return false;
    while (bytes.at(offset) == 0xFF) ++offset;  // fill bytes before a marker
    const int marker = bytes.at(offset++);
    if (marker < 0) return false;
    if (marker == kEnd) return true;
    if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;  // restart markers: no length
    const std::int64_t length = bytes.number(offset, 2);
    if (length < 2) return false;
    offset += static_cast<std::uint64_t>(length);
    if (marker != kStartOfScan) continue;
    // Past the headers the last two bytes settle it, unless something follows the end.
    if (endsWithEndMarker && offset <= bytes.size() - 2) return true;
    // The scan's data runs to the next marker.
    for (;; ++offset) {
      const int byte = bytes.at(offset);
      if (byte < 0) return false;
      if (byte != 0xFF) continue;
      const int next = bytes.at(offset + 1);
      if (next != 0x00 && !(next >= 0xD0 && next <= 0xD7)) break;
      ++offset;
    }
  }
}

// The RIFF header gives the size of all that follows it.
bool isWholeWebP(FileBytes& bytes) {
  const std::int64_t length = bytes.number(4, 4, /*bigEndian=*/false);
  return length >= 4 && 8 + static_cast<std::uint64_t>(length) <= bytes.size();
}

}  // namespace

bool isWholeImageFile(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool whole = false;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    FileBytes bytes(fd, static_cast<std::uint64_t>(info.st_size));
    if (bytes.matches(0, "\x89PNG\r\n\x1a\n")) {
      whole = isWholePNG(bytes);
    } else if (bytes.matches(0, "\xFF\xD8\xFF")) {
      whole = isWholeJPEG(bytes);
    } else if (bytes.matches(0, "RIFF") && bytes.matches(8, "WEBP")) {
      whole = isWholeWebP(bytes);
    }
  }
  ::close(fd);
  return whole;
}

}  // namespace gfx
