/*
 * Forwards the test-only cancel to the downloader's own cancelAllDownloads.
 */
#include "components-testing/ImageDownloaderTestAccess.h"

#include "webimage/ImageDownloader.h"

namespace webimage {

void ImageDownloaderTestAccess::cancelAllDownloads(ImageDownloader& downloader) { downloader.cancelAllDownloads(); }

}  // namespace webimage
