#include "webview/WebsiteDataFolders.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>
#include <vector>

#include "fnd/Paths.h"

namespace webview {
namespace {

std::filesystem::path dataRoot() { return fnd::Paths::caches() / "WebKit"; }
std::filesystem::path cookiesRoot() { return fnd::Paths::library() / "Cookies"; }

std::filesystem::path privateFolder(const std::filesystem::path& folder) {
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                               ignored);
  return folder;
}

// The last serial a session may have, for the serial rule and makeNext alike: every folder
// made is read as a serial.
constexpr std::uint64_t kLastSerial = 999'999'999'999'999'999;

// The serial a folder's name is, or 0 for any other name.
std::uint64_t serialOf(const std::string& name) {
  if (name.empty() || name[0] == '0') return 0;
  std::uint64_t serial = 0;
  const char* end = name.data() + name.size();
  const auto read = std::from_chars(name.data(), end, serial);
  if (read.ec != std::errc() || read.ptr != end || serial > kLastSerial) return 0;
  return serial;
}

// Removes everything under `root` but `kept`.
void removeUnder(const std::filesystem::path& root, const std::filesystem::path& kept) {
  std::error_code ignored;
  std::vector<std::filesystem::path> others;
  for (const auto& entry : std::filesystem::directory_iterator(root, ignored)) {
    if (entry.path() != kept) others.push_back(entry.path());
  }
  for (const auto& other : others) std::filesystem::remove_all(other, ignored);
}

std::uint64_t highestSerial() {
  std::uint64_t highest = 0;
  for (const auto& root : {dataRoot(), cookiesRoot()}) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(root, ignored)) {
      highest = std::max(highest, serialOf(entry.path().filename().string()));
    }
  }
  return highest;
}

WebsiteDataFolders made(std::uint64_t serial) {
  const std::string name = std::to_string(serial);
  return {serial, privateFolder(privateFolder(dataRoot()) / name), privateFolder(privateFolder(cookiesRoot()) / name)};
}

}  // namespace

WebsiteDataFolders WebsiteDataFolders::inUse() { return made(std::max<std::uint64_t>(highestSerial(), 1)); }

WebsiteDataFolders WebsiteDataFolders::makeNext() {
  const std::uint64_t highest = highestSerial();
  if (highest < kLastSerial) return made(highest + 1);
  // Nothing is above the last serial (no run counts that far; a name put there may): the
  // count starts again, with nothing of an ended session left above its first.
  removeUnder(dataRoot(), {});
  removeUnder(cookiesRoot(), {});
  return made(1);
}

void WebsiteDataFolders::startOver() { makeNext().removeOthers(); }

void WebsiteDataFolders::remove() const {
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
  std::filesystem::remove_all(cookies, ignored);
}

void WebsiteDataFolders::removeOthers() const {
  for (const auto& kept : {data, cookies}) removeUnder(kept.parent_path(), kept);
}

}  // namespace webview
