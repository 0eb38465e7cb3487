/*
 * Saves a picture into the image picker's photo folder as a new, numbered JPEG. writeImage rejects
 * a null or zero-sized image at once. Otherwise it encodes on the global queue and passes the
 * bytes to writeNewFile. writeNewFile holds a process-wide lock, makes the folder and tries the
 * names IMG_0001.JPG through IMG_9999.JPG in order. Every outcome, the early rejection included,
 * reaches the completion by way of the main queue.
 */
#include "ui/SavedPhotosAlbum.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

#include "fnd/AtomicFile.h"
#include "fnd/DispatchQueue.h"
#include "fnd/RunLoop.h"
#include "gfx/Image.h"
#include "ui/ImagePickerController.h"

namespace ui {
namespace {

// Every error this file returns carries the album's domain, so callers can tell it apart by domain
// and code.
fnd::Error albumError(long code, std::string description) {
  return fnd::Error{SavedPhotosAlbum::kErrorDomain, code, std::move(description)};
}

}  // namespace

fnd::OptionalError SavedPhotosAlbum::writeNewFile(const std::filesystem::path& folder, const std::string& bytes,
                                                  std::filesystem::path& written) {
  // Function-local, so one lock covers all threads of this process; a writer in another process is
  // handled by the EEXIST check below.
  static std::mutex naming;
  std::lock_guard lock(naming);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return albumError(SavedPhotosAlbum::kErrorNotWritable, folder.string() + ": " + ec.message());
  // "%04d" pads to four digits, e.g. 12 gives IMG_0012.JPG, and 16 bytes hold the 12 characters
  // plus the terminator.
  for (int number = 1; number <= 9999; ++number) {
    char name[16];
    std::snprintf(name, sizeof name, "IMG_%04d.JPG", number);
    const auto path = folder / name;
    // symlink_status does not follow links, so a dangling link still counts as a taken name.
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) continue;
    // Written aside and named when whole: a save cut short (the process ended, the disk
    // full) leaves no picture in the album, only a temp file the picker does not list.
    const auto error = fnd::writeNewFileAtomically(path, bytes);
    if (!error) {
      written = path;
      return std::nullopt;
    }
    if (error->code == EEXIST) continue;  // copied in meanwhile, by another process
    return albumError(SavedPhotosAlbum::kErrorNotWritable, error->description);
  }
  // Reached only when every number from 1 to 9999 was skipped.
  return albumError(SavedPhotosAlbum::kErrorNotWritable, folder.string() + ": the album is full");
}

void SavedPhotosAlbum::writeImage(std::shared_ptr<const gfx::Image> image, Completion completion) {
  // Every exit goes through finish, so the completion only ever runs on the main queue.
  auto finish = [completion = std::move(completion)](fnd::OptionalError error) {
    fnd::mainQueue().async([completion, error = std::move(error)] {
      // A null completion is allowed and simply not called.
      if (completion) completion(error);
    });
  };
  // Checked before any queue hop, so no encoding work is queued for nothing.
  if (!image || image->pixelWidth() <= 0 || image->pixelHeight() <= 0) {
    finish(albumError(kErrorNoImage, "no picture to save"));
    return;
  }
  fnd::globalQueue().async([image = std::move(image), finish = std::move(finish)] {
    const std::string bytes = image->encodeJPEG(kJPEGQuality);
    if (bytes.empty()) {
      finish(albumError(kErrorEncoding, "the picture does not encode as JPEG"));
      return;
    }
    std::filesystem::path written;
    finish(writeNewFile(ImagePickerController::photoFolder(), bytes, written));
  });
}

}  // namespace ui
