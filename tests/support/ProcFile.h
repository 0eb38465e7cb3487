#pragma once

#include <filesystem>
#include <string>

namespace qltest {

// The text of a file under /proc, or "" when it cannot be read. A process may end between
// the listing of /proc and the read of its files: the read then fails with ESRCH, which a
// stream reports by throwing, so this reads with plain calls.
std::string readProcFile(const std::filesystem::path& file);

}  // namespace qltest
