#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace photolibrary {

// Bit values of the kinds of album, as the phone's library numbers them, so callers can ask
// for several at once.
enum GroupType : unsigned {
  kGroupAlbum = 1u << 1,
  kGroupSavedPhotos = 1u << 4,
  kGroupAll = 0xFFFFFFFFu,
};

enum class AssetType { Photo, Video };

// One file of the photo folder as the library last saw it.
struct AssetEntry {
  std::filesystem::path file;
  std::string relativePath;  // from the photo folder, with '/'
  std::string url;
  AssetType type = AssetType::Photo;
  std::uintmax_t byteSize = 0;
  std::filesystem::file_time_type modified;

  bool operator==(const AssetEntry&) const = default;
};

// One album: the folder's own files (the saved photos, named in the device's language:
// "相机胶卷" in Chinese, else "Saved Photos") or one sub-folder's.
struct AlbumEntry {
  std::string name;
  unsigned type = kGroupAlbum;
  std::string url;
  std::vector<AssetEntry> assets;  // in file-name order

  bool operator==(const AlbumEntry&) const = default;
};

// What the photo folder holds: "Saved Photos" first, then the sub-folders' albums in name
// order. Files of other kinds, pictures cut short (gfx::isWholeImageFile) and deeper folders
// are left out. A missing folder is an empty "Saved Photos".
std::vector<AlbumEntry> scanPhotoFolder(const std::filesystem::path& folder);

// Stable per relative path, so an asset keeps its address across scans and launches:
// "assets-library://asset/asset.JPG?id=<hash>&ext=JPG" (the extension upper-cased).
std::string assetURL(const std::string& relativePath);
std::string groupURL(const std::string& relativeFolder);

// The kind of a file by its extension: pictures gfx decodes and MP4 movies; none otherwise.
bool isLibraryFile(const std::filesystem::path& file, AssetType& type);

}  // namespace photolibrary
