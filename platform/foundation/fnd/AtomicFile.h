#pragma once
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string_view>

#include "fnd/Error.h"

namespace fnd {

// Replaces `file` with `contents` so that a crash at any point leaves either the old file or
// the new one, never a mix: the bytes go to a fresh "<file>.tmp" created with `mode` (exactly,
// whatever the umask), are flushed to disk, then renamed over `file`. A temp file left by an
// earlier crash is discarded, never reused, so no one who opened it sees the new bytes.
OptionalError writeFileAtomically(const std::filesystem::path& file, std::string_view contents,
                                  mode_t mode = 0644);

// Reads back a JSON object stored with writeFileAtomically: an empty object when the file is
// missing or cannot be opened, nullopt when it holds anything but a JSON object.
std::optional<Json> readJsonObjectFile(const std::filesystem::path& file);

inline constexpr const char* kAtomicFileErrorDomain = "fnd.file";

}  // namespace fnd
