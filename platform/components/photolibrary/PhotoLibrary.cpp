/*
 * Keeps a snapshot of the photo folder's albums and serves it. Enumerations and look-ups read the
 * snapshot under mutex_, while rescans, run on a background queue, after a save or on the watcher
 * thread, replace it and post the addresses of changed albums. Callbacks of enumerations and saves
 * are always delivered on the main queue. A process-wide switch refuses access before any snapshot
 * is read. The watcher thread polls an inotify descriptor and an eventfd that the destructor
 * writes to stop it.
 */
#include "photolibrary/PhotoLibrary.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <cerrno>
#include <set>
#include <utility>

#include "fnd/DispatchQueue.h"
#include "fnd/NotificationCenter.h"
#include "fnd/RunLoop.h"
#include "gfx/Image.h"
#include "photolibrary/Asset.h"
#include "photolibrary/AssetGroup.h"
#include "ui/ImagePickerController.h"
#include "ui/SavedPhotosAlbum.h"

namespace photolibrary {
namespace {

std::atomic<bool>& accessRefused() {
  // One switch for every library in the process; it is atomic because look-ups read it from
  // background threads.
  static std::atomic<bool> refused{false};
  return refused;
}

fnd::Error refusedError() {
  return {PhotoLibrary::kErrorDomain, PhotoLibrary::kAccessRefusedCode, "用户拒绝访问相册"};
}

// The addresses of the albums added, removed or changed between two scans.
std::vector<std::string> changedAlbums(const std::vector<AlbumEntry>& before, const std::vector<AlbumEntry>& after) {
  // A set keeps each address once and hands them back sorted.
  std::set<std::string> changed;
  auto find = [](const std::vector<AlbumEntry>& albums, const std::string& url) -> const AlbumEntry* {
    for (const auto& album : albums) {
      if (album.url == url) return &album;
    }
    return nullptr;
  };
  for (const auto& album : after) {
    const AlbumEntry* old = find(before, album.url);
    // Compares whole entries, so a file added, removed, resized or rewritten with a new
    // modification time marks the album; for example, adding Trip/new.png names only Trip.
    if (!old || !(*old == album)) changed.insert(album.url);
  }
  for (const auto& album : before) {
    if (!find(after, album.url)) changed.insert(album.url);
  }
  return {changed.begin(), changed.end()};
}

constexpr std::uint32_t kWatchedEvents = IN_CREATE | IN_DELETE | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO |
                                         IN_DELETE_SELF | IN_ATTRIB;

}  // namespace

std::shared_ptr<PhotoLibrary> PhotoLibrary::make() { return make(ui::ImagePickerController::photoFolder()); }

std::shared_ptr<PhotoLibrary> PhotoLibrary::make(std::filesystem::path folder) {
  return std::make_shared<PhotoLibrary>(std::move(folder));
}

PhotoLibrary::PhotoLibrary(std::filesystem::path folder)
    : folder_(std::move(folder)), albums_(scanPhotoFolder(folder_)) {}

PhotoLibrary::~PhotoLibrary() {
  // Only when watching started: writing to the eventfd wakes poll in watchLoop, which breaks out
  // and closes both descriptors, and join waits for that before the members are destroyed.
  if (watcher_.joinable()) {
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(stopFd_, &one, sizeof one);
    watcher_.join();
  }
}

void PhotoLibrary::setAccessRefused(bool refused) { accessRefused() = refused; }
bool PhotoLibrary::isAccessRefused() { return accessRefused(); }

void PhotoLibrary::enumerateGroups(unsigned types, std::function<void(const std::shared_ptr<AssetGroup>&)> each,
                                   std::function<void()> end, std::function<void(const fnd::Error&)> failure) {
  if (isAccessRefused()) {
    fnd::mainQueue().async([failure = std::move(failure)] {
      if (failure) failure(refusedError());
    });
    return;
  }
  std::vector<std::shared_ptr<AssetGroup>> groups;
  {
    std::lock_guard lock(mutex_);
    for (const auto& album : albums_) {
      // The type is a bit mask, so kGroupAll matches both kinds. Each group copies its album and
      // holds the library through shared_from_this, which needs the library to be owned by a
      // shared_ptr, as make() gives.
      if (album.type & types) groups.push_back(std::make_shared<AssetGroup>(shared_from_this(), album));
    }
  }
  // Groups are built now from the current snapshot, so a rescan after this call doesn't change
  // what gets delivered.
  fnd::mainQueue().async([groups = std::move(groups), each = std::move(each), end = std::move(end)] {
    for (const auto& group : groups) {
      if (each) each(group);
    }
    if (end) end();
  });
}

std::shared_ptr<Asset> PhotoLibrary::assetForURL(const std::string& url, fnd::OptionalError* error) const {
  // Cleared first, so after the call a set error means only refusal; a missing address returns
  // null with no error.
  if (error) error->reset();
  if (isAccessRefused()) {
    if (error) *error = refusedError();
    return nullptr;
  }
  std::lock_guard lock(mutex_);
  for (const auto& album : albums_) {
    for (const auto& entry : album.assets) {
      if (entry.url == url) {
        // In a const method shared_from_this yields a pointer to const; the cast gives the
        // non-const library pointer the asset is built with.
        return std::make_shared<Asset>(std::const_pointer_cast<PhotoLibrary>(shared_from_this()), entry);
      }
    }
  }
  return nullptr;
}

void PhotoLibrary::writeImageToSavedPhotos(
    std::shared_ptr<const gfx::Image> image,
    std::function<void(const std::string& url, const fnd::OptionalError& error)> done) {
  // Every outcome goes through finish, which posts to the main queue, so done always runs later on
  // the main queue.
  auto finish = [done = std::move(done)](std::string url, fnd::OptionalError error) {
    fnd::mainQueue().async([done, url = std::move(url), error = std::move(error)] {
      if (done) done(url, error);
    });
  };
  if (isAccessRefused()) return finish({}, refusedError());
  if (!image) return finish({}, fnd::Error{kErrorDomain, kWriteFailedCode, "没有可保存的图片"});
  fnd::globalQueue().async([self = shared_from_this(), image = std::move(image), finish] {
    std::filesystem::path file;
    fnd::OptionalError error =
        ui::SavedPhotosAlbum::writeNewFile(self->folder_, image->encodeJPEG(ui::SavedPhotosAlbum::kJPEGQuality), file);
    if (error) return finish({}, fnd::Error{kErrorDomain, kWriteFailedCode, error->description});
    // Rescans before reporting, so by the time done runs, assetForURL finds the new address.
    self->rescanNow();
    // The address comes from the file name alone, which matches what the scan gives a file in the
    // folder root, where the prefix is empty.
    finish(assetURL(file.filename().string()), std::nullopt);
  });
}

void PhotoLibrary::rescan() {
  fnd::globalQueue().async([self = shared_from_this()] { self->rescanNow(); });
}

void PhotoLibrary::rescanNow() {
  std::lock_guard scanning(scanMutex_);
  auto albums = scanPhotoFolder(folder_);
  std::vector<std::string> changed;
  {
    // mutex_ is held only for the compare and swap, so look-ups aren't blocked while the folder is
    // read.
    std::lock_guard lock(mutex_);
    changed = changedAlbums(albums_, albums);
    albums_ = std::move(albums);
  }
  if (changed.empty()) return;
  fnd::NotificationCenter::defaultCenter().post(kChangedNotification, this, fnd::Json{{kUpdatedGroupsKey, changed}});
}

void PhotoLibrary::startWatching() {
  std::lock_guard lock(mutex_);
  if (watcher_.joinable()) return;
  const int inotifyFd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (inotifyFd < 0) return;
  stopFd_ = eventfd(0, EFD_CLOEXEC);
  if (stopFd_ < 0) {
    ::close(inotifyFd);
    return;
  }
  inotify_add_watch(inotifyFd, folder_.c_str(), kWatchedEvents);
  for (const auto& album : albums_) {
    if (album.type == kGroupAlbum) inotify_add_watch(inotifyFd, (folder_ / album.name).c_str(), kWatchedEvents);
  }
  watcher_ = std::thread([this, inotifyFd] { watchLoop(inotifyFd, stopFd_); });
}

void PhotoLibrary::watchLoop(int inotifyFd, int stopFd) {
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    pollfd fds[2] = {{inotifyFd, POLLIN, 0}, {stopFd, POLLIN, 0}};
    // Only a failure other than an interrupt ends the loop here.
    if (::poll(fds, 2, -1) < 0 && errno != EINTR) break;
    if (fds[1].revents) break;
    if (!(fds[0].revents & POLLIN)) continue;
    bool newFolder = false;
    ssize_t length;
    // The inotify descriptor is non-blocking, so this drains every queued event until read returns
    // -1 with EAGAIN, and one rescan covers the whole burst.
    while ((length = ::read(inotifyFd, buffer, sizeof buffer)) > 0) {
      for (char* at = buffer; at < buffer + length;) {
        auto* event = reinterpret_cast<inotify_event*>(at);
        if ((event->mask & IN_CREATE) && (event->mask & IN_ISDIR)) newFolder = true;
        at += sizeof(inotify_event) + event->len;
      }
    }
    if (newFolder) {
      // A new album is watched from now on; files already in it come with this rescan.
      std::error_code ec;
      // Adding a watch for a folder already watched updates that watch rather than adding a second
      // one.
      for (const auto& item : std::filesystem::directory_iterator(folder_, ec)) {
        if (item.is_directory(ec)) inotify_add_watch(inotifyFd, item.path().c_str(), kWatchedEvents);
      }
    }
    rescanNow();
  }
  ::close(inotifyFd);
  ::close(stopFd);
}

}  // namespace photolibrary
