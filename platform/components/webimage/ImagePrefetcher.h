#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace webimage {

class ImageDownloader;
class ImageOperation;

// Fetches a list of URLs into the image cache in the background, a few at a time.
// Main thread only; callbacks run on the main queue.
class ImagePrefetcher {
 public:
  // URLs done so far (fetched or failed) of the total.
  using Progress = std::function<void(std::size_t finished, std::size_t total)>;
  // All URLs done: how many were handled, and how many of them failed.
  using Completion = std::function<void(std::size_t finishedCount, std::size_t skippedCount)>;

  explicit ImagePrefetcher(ImageDownloader& downloader);
  ImagePrefetcher();  // the shared downloader
  ~ImagePrefetcher();
  ImagePrefetcher(const ImagePrefetcher&) = delete;
  ImagePrefetcher& operator=(const ImagePrefetcher&) = delete;

  std::size_t maxConcurrentDownloads() const { return maxConcurrent_; }
  void setMaxConcurrentDownloads(std::size_t n) { maxConcurrent_ = n ? n : 1; }

  // Cancels a running prefetch, then fetches `urls`. An empty list completes at once.
  void prefetchURLs(std::vector<std::string> urls, Progress progress, Completion completion);
  // Stops the running prefetch; its completion never runs.
  void cancelPrefetching();

 private:
  void startNext();
  void onDone(std::size_t index, bool failed);

  ImageDownloader& downloader_;
  std::size_t maxConcurrent_ = 3;
  std::vector<std::string> urls_;
  std::vector<std::shared_ptr<ImageOperation>> operations_;
  std::size_t requested_ = 0;
  std::size_t finished_ = 0;
  std::size_t skipped_ = 0;
  Progress progress_;
  Completion completion_;
  // Each prefetch's callbacks check it, so a cancelled run cannot touch the next one.
  std::shared_ptr<int> generation_;
};

}  // namespace webimage
