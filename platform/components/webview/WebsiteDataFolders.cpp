#include "webview/WebsiteDataFolders.h"

#include <system_error>

#include "fnd/Paths.h"

namespace webview {
namespace {

void emptyFolder(const std::filesystem::path& folder) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

}  // namespace

std::filesystem::path websiteDataFolder() { return fnd::Paths::caches() / "WebKit"; }

std::filesystem::path cookiesFolder() { return fnd::Paths::library() / "Cookies"; }

void emptyWebsiteDataFolders() {
  emptyFolder(websiteDataFolder());
  emptyFolder(cookiesFolder());
}

}  // namespace webview
