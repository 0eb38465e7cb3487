#pragma once
#include <filesystem>

namespace gfx {

// Whether `file` holds a whole picture by its format's own end: a PNG through its IEND chunk,
// a JPEG through the end marker that follows its scans, a WebP through the size its RIFF
// header gives. A file cut short is not (decoded, it would show the part that came over
// grey), nor is one of another format or one that cannot be read. Bytes after the end (a
// camera's trailer) do not count against it. Reads a JPEG's headers and last two bytes, and
// its scans only when its last two bytes are not the end marker. Any thread.
bool isWholeImageFile(const std::filesystem::path& file);

}  // namespace gfx
