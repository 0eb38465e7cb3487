#pragma once

namespace webimage {

class ImageDownloader;

// What tests reach of an image downloader and the app never calls.
struct ImageDownloaderTestAccess {
  // Ends every download on its way as if each of its callers cancelled: nothing more is
  // delivered, and a later caller of the same picture starts a download of its own. For the
  // tests of a process: a finished test's downloads would otherwise go over, or be joined by,
  // the next one's.
  static void cancelAllDownloads(ImageDownloader& downloader);
};

}  // namespace webimage
