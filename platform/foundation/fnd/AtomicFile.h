#pragma once
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "fnd/Error.h"

namespace fnd {

// Renames `from` to `to` unless `to` exists, as renameat2(RENAME_NOREPLACE) does: 0, or -1
// with errno set (EEXIST when `to` exists; EINVAL or ENOSYS where the file system or the
// kernel cannot rename that way, as NFS and SMB homes refuse).
using RenameWithoutReplacing = int (*)(const char* from, const char* to);
int renameWithoutReplacing(const char* from, const char* to);

// Replaces `file` with `contents` so that a crash at any point leaves either the old file or
// the new one, never a mix: the bytes go to a temporary file of this write alone
// ("<file>.tmp-XXXXXX", created with `mode` exactly, whatever the umask), are flushed to disk,
// then renamed over `file`. Two processes writing the same file therefore never share a temp
// file: a reader sees one whole write or the other, and the last rename wins. The temp file
// is locked (flock) until it is renamed, which tells a running write's temp file from one a
// cut left (removeAbandonedTemporaryFiles).
[[nodiscard]] OptionalError writeFileAtomically(const std::filesystem::path& file, std::string_view contents,
                                  mode_t mode = 0644);

// As writeFileAtomically, for a file that must be new: the whole file appears under its name
// or nothing does, and nothing there already is replaced. When `file` exists, or appears
// meanwhile, nothing is written and the error's code is EEXIST. Where `rename` is refused as
// unsupported, the file is linked under its name instead (which never replaces either).
[[nodiscard]] OptionalError writeNewFileAtomically(const std::filesystem::path& file, std::string_view contents,
                                                   mode_t mode = 0644,
                                                   RenameWithoutReplacing rename = renameWithoutReplacing);

// Removes, in `folder` and the folders under it, the temp files of writes that will never
// end ("<name>.tmp-XXXXXX", left when a process was cut in the middle of a write), and
// returns how many. A temp file whose write still runs, in this process or another, is left
// to it; a folder that goes while the sweep runs is passed over, the others still swept.
// Reads the disk: not for the main thread.
std::size_t removeAbandonedTemporaryFiles(const std::filesystem::path& folder);

// For removals when writeFileAtomically() failed (a full disk has no room for the temp file):
// overwrites `file` in place with `contents`, which must be no longer than the file, and cuts
// it to that length. That needs no new disk blocks, so a sign-out still takes its data off
// the disk; a crash in the middle leaves an unreadable file, which the stores move aside.
[[nodiscard]] OptionalError shrinkFileInPlace(const std::filesystem::path& file, std::string_view contents);

// Reads back a JSON object stored with writeFileAtomically: an empty object when the file is
// missing; an error when it cannot be read (a folder, no permission, an I/O error) or holds
// anything but a JSON object in UTF-8.
struct JsonObjectFile {
  Json values = Json::object();
  OptionalError error;
};
JsonObjectFile readJsonObjectFile(const std::filesystem::path& file);

// Moves `file` aside as "<name>.corrupt-<unix time>", or, when a file of that name is there
// already, "<name>.corrupt-<unix time>-2", "-3" and so on: nothing set aside is ever replaced.
// Where `rename` is refused as unsupported, the file is linked under the new name (which
// never replaces either) and then unlinked. Returns how it went for a log line: "moved it
// aside as NAME" or "cannot move it aside: WHY".
std::string moveFileAside(const std::filesystem::path& file, RenameWithoutReplacing rename = renameWithoutReplacing);

// What a store does with its file at start: the values it holds, or, when it cannot be read,
// an empty store with the file moved aside (moveFileAside) first, so that the next write
// cannot destroy what may still be recovered. Each failure is logged as `owner`.
Json loadJsonStore(const std::filesystem::path& file, std::string_view owner);

// Test hook: when set, every writeFileAtomically() and writeNewFileAtomically() first asks it
// and fails with its error (as a full disk would) instead of writing. It is asked outside any
// lock, on the writing thread, so it may also hold one write back (a disk that stopped
// answering) while other writes go on. nullptr restores real writes.
void setAtomicWriteFaultForTesting(std::function<OptionalError(const std::filesystem::path&)> fault);

inline constexpr const char* kAtomicFileErrorDomain = "fnd.file";

}  // namespace fnd
