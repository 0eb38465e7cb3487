#include "webview/WebsiteDataFolders.h"

#include <algorithm>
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

// The serial a folder's name is, or 0 for any other name.
std::uint64_t serialOf(const std::string& name) {
  if (name.empty() || name.size() > 18 || name[0] == '0') return 0;
  if (name.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoull(name);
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

WebsiteDataFolders WebsiteDataFolders::makeNext() { return made(highestSerial() + 1); }

void WebsiteDataFolders::startOver() { makeNext().removeOthers(); }

void WebsiteDataFolders::remove() const {
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
  std::filesystem::remove_all(cookies, ignored);
}

void WebsiteDataFolders::removeOthers() const {
  for (const auto& kept : {data, cookies}) {
    std::error_code ignored;
    std::vector<std::filesystem::path> others;
    for (const auto& entry : std::filesystem::directory_iterator(kept.parent_path(), ignored)) {
      if (entry.path() != kept) others.push_back(entry.path());
    }
    for (const auto& other : others) std::filesystem::remove_all(other, ignored);
  }
}

}  // namespace webview
