#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fnd/Error.h"
#include "photolibrary/PhotoLibraryScan.h"

namespace gfx {
class Image;
}  // namespace gfx

namespace photolibrary {

class Asset;
class AssetGroup;

// The device's photo library over its photo folder: the folder's own files are the album
// "Saved Photos", each sub-folder an album of its own. What the library shows is its last
// scan, taken when it is made and again on rescan(); a rescan that finds albums changed
// posts kChangedNotification, from a background thread, naming their addresses. Saving a
// picture writes a new file into "Saved Photos" and rescans. While access is refused (the
// user's privacy switch), enumerations, look-ups and saving fail with kAccessRefusedCode.
class PhotoLibrary : public std::enable_shared_from_this<PhotoLibrary> {
 public:
  static constexpr const char* kChangedNotification = "PhotoLibraryChangedNotification";
  // The changed albums' addresses, an array of strings, in the notification's user info.
  static constexpr const char* kUpdatedGroupsKey = "updatedAssetGroups";
  static constexpr const char* kErrorDomain = "PhotoLibraryErrorDomain";
  static constexpr long kAccessRefusedCode = -3311;
  static constexpr long kWriteFailedCode = -3301;

  // Over the device's photo folder by default.
  static std::shared_ptr<PhotoLibrary> make();
  static std::shared_ptr<PhotoLibrary> make(std::filesystem::path folder);
  explicit PhotoLibrary(std::filesystem::path folder);
  ~PhotoLibrary();
  PhotoLibrary(const PhotoLibrary&) = delete;
  PhotoLibrary& operator=(const PhotoLibrary&) = delete;

  static void setAccessRefused(bool refused);
  static bool isAccessRefused();

  const std::filesystem::path& folder() const { return folder_; }

  // On the main queue, later: `each` once per album whose type is among `types` (bits of
  // GroupType), then `end`; or only `failure`.
  void enumerateGroups(unsigned types, std::function<void(const std::shared_ptr<AssetGroup>&)> each,
                       std::function<void()> end, std::function<void(const fnd::Error&)> failure);
  // The asset at an address, or null when no file of the last scan has it. Answers at once,
  // on any thread (loaders look assets up in the background).
  std::shared_ptr<Asset> assetForURL(const std::string& url, fnd::OptionalError* error = nullptr) const;

  // Encodes the picture as a JPEG file of "Saved Photos" in the background, rescans, and
  // then, on the main queue, hands `done` the new asset's address or the failure.
  void writeImageToSavedPhotos(std::shared_ptr<const gfx::Image> image,
                               std::function<void(const std::string& url, const fnd::OptionalError& error)> done);

  // Scans the folder again in the background (see the class comment).
  void rescan();
  // Rescans by itself whenever a file of the folder or of an album changes, until the
  // library goes. Watching twice is watching once.
  void startWatching();

 private:
  // Scans now, on the calling thread, and posts the notification for what changed.
  void rescanNow();
  void watchLoop(int inotifyFd, int stopFd);

  const std::filesystem::path folder_;
  // Scans run one at a time, so a later scan never loses to an earlier one.
  std::mutex scanMutex_;
  mutable std::mutex mutex_;
  std::vector<AlbumEntry> albums_;
  std::thread watcher_;
  int stopFd_ = -1;
};

}  // namespace photolibrary
