#pragma once
#include <filesystem>

namespace webview {

// Where the engine keeps a parent's web session under the app's home: its data and disk
// cache, and its cookies.
std::filesystem::path websiteDataFolder();
std::filesystem::path cookiesFolder();

// Empties both on disk, for a sign-out while no engine runs.
void emptyWebsiteDataFolders();

}  // namespace webview
