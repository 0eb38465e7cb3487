/*
 * Turns the photo folder into the album list the library keeps: the folder's own files, then each
 * direct sub-folder's files, as entries sorted by relative path. Each entry gets an address
 * derived only from its relative path, through an MD5 laid out in identifier groups, so the same
 * file gets the same address in any scan.
 */
#include "photolibrary/PhotoLibraryScan.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "fnd/Calendar.h"
#include "fnd/Digest.h"
#include "gfx/WholeImageFile.h"

namespace photolibrary {
namespace {

// The phone names its albums in the device's language.
std::string savedPhotosName() {
  // Any locale starting with zh, such as zh_CN, gets the Chinese name; every other locale gets the
  // English one.
  return fnd::Calendar::defaultLocale().starts_with("zh") ? "相机胶卷" : "Saved Photos";
}

std::string lowerCased(std::string text) {
  // Goes through unsigned char, since tolower on a negative char, such as a UTF-8 byte, is
  // undefined.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string upperCased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// An MD5 of the text laid out as the phone's identifiers are (8-4-4-4-12).
std::string identifierOf(const std::string& text) {
  const std::string hex = fnd::md5Hex(text);
  // The 32 hex digits split as 8, 4, 4 and 4, then the remaining 12.
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
         hex.substr(20);
}

std::vector<AssetEntry> filesOf(const std::filesystem::path& folder, const std::string& prefix) {
  std::vector<AssetEntry> assets;
  std::error_code ec;
  for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
    AssetType type;
    if (!item.is_regular_file(ec) || !isLibraryFile(item.path(), type)) continue;
    // A picture whose write was cut short would show as its top over grey.
    if (type == AssetType::Photo && !gfx::isWholeImageFile(item.path())) continue;
    AssetEntry entry;
    entry.file = item.path();
    entry.relativePath = prefix + item.path().filename().string();
    entry.url = assetURL(entry.relativePath);
    entry.type = type;
    entry.byteSize = item.file_size(ec);
    entry.modified = item.last_write_time(ec);
    assets.push_back(std::move(entry));
  }
  // All entries share the same prefix, so sorting by relative path gives file-name order within
  // the album.
  std::sort(assets.begin(), assets.end(),
            [](const AssetEntry& a, const AssetEntry& b) { return a.relativePath < b.relativePath; });
  return assets;
}

}  // namespace

bool isLibraryFile(const std::filesystem::path& file, AssetType& type) {
  const std::string extension = lowerCased(file.extension().string());
  // Compared lower-cased, so IMG_0001.JPG is a photo, while IMG_0002.JPG.tmp-Ab12Cd has the
  // extension .tmp-Ab12Cd and is no library file.
  if (extension == ".jpg" || extension == ".jpeg" || extension == ".png" || extension == ".webp") {
    type = AssetType::Photo;
    return true;
  }
  if (extension == ".mp4") {
    type = AssetType::Video;
    return true;
  }
  return false;
}

std::string assetURL(const std::string& relativePath) {
  std::string extension = upperCased(std::filesystem::path(relativePath).extension().string());
  // Drops the leading dot: Trip/b.png gives PNG for both asset.PNG and ext, and a file without an
  // extension gives empty ones.
  if (!extension.empty()) extension.erase(0, 1);
  return "assets-library://asset/asset." + extension + "?id=" + identifierOf(relativePath) + "&ext=" + extension;
}

std::string groupURL(const std::string& relativeFolder) {
  // The trailing slash is hashed too, so the saved photos, with an empty folder, hash just "/".
  return "assets-library://group/?id=" + identifierOf(relativeFolder + "/");
}

std::vector<AlbumEntry> scanPhotoFolder(const std::filesystem::path& folder) {
  std::vector<AlbumEntry> albums;
  AlbumEntry saved;
  saved.name = savedPhotosName();
  saved.type = kGroupSavedPhotos;
  saved.url = groupURL("");
  saved.assets = filesOf(folder, "");
  albums.push_back(std::move(saved));

  std::vector<std::filesystem::path> subfolders;
  std::error_code ec;
  for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
    // Only directories count, and their own sub-folders are never opened, so Trip/deeper adds
    // nothing.
    if (item.is_directory(ec)) subfolders.push_back(item.path());
  }
  std::sort(subfolders.begin(), subfolders.end());
  for (const auto& sub : subfolders) {
    AlbumEntry album;
    album.name = sub.filename().string();
    album.type = kGroupAlbum;
    album.url = groupURL(album.name);
    album.assets = filesOf(sub, album.name + "/");
    albums.push_back(std::move(album));
  }
  return albums;
}

}  // namespace photolibrary
