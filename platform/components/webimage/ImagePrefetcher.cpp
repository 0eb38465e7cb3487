/*
 * Runs a list of URLs through the downloader with at most maxConcurrent_ fetches at once.
 * prefetchURLs resets the counters and starts the first fetches; each completion goes through
 * onDone, which counts the URL, reports progress, and either ends the run or starts the next URL.
 * Every run gets a fresh generation_ token that its completions hold weakly, so callbacks from a
 * cancelled or replaced run find it expired and do nothing.
 */
#include "webimage/ImagePrefetcher.h"

#include "webimage/ImageDownloader.h"

namespace webimage {

ImagePrefetcher::ImagePrefetcher(ImageDownloader& downloader) : downloader_(downloader) {}

ImagePrefetcher::ImagePrefetcher() : ImagePrefetcher(ImageDownloader::shared()) {}

ImagePrefetcher::~ImagePrefetcher() { cancelPrefetching(); }

void ImagePrefetcher::prefetchURLs(std::vector<std::string> urls, Progress progress,
                                   Completion completion) {
  cancelPrefetching();
  urls_ = std::move(urls);
  // One slot per URL, so each running operation can be stored and later cancelled by its index.
  operations_.assign(urls_.size(), nullptr);
  requested_ = finished_ = skipped_ = 0;
  progress_ = std::move(progress);
  completion_ = std::move(completion);
  generation_ = std::make_shared<int>(0);
  if (urls_.empty()) {
    // The completion is cleared before it is called, so it runs only once.
    auto done = std::move(completion_);
    completion_ = nullptr;
    if (done) done(0, 0);
    return;
  }
  for (std::size_t i = 0; i < maxConcurrent_ && requested_ < urls_.size(); ++i) startNext();
}

void ImagePrefetcher::startNext() {
  std::size_t index = requested_++;
  std::weak_ptr<int> generation = generation_;
  operations_[index] = downloader_.downloadImage(
      urls_[index], nullptr,
      [this, generation, index](std::shared_ptr<gfx::Image> image, const fnd::OptionalError& error,
                                CacheType, const std::string&) {
        // A URL counts as skipped when it brings an error or no image.
        if (generation.lock()) onDone(index, error || !image);
      });
}

void ImagePrefetcher::onDone(std::size_t index, bool failed) {
  // The operation is done; dropping it leaves cancelPrefetching nothing to cancel for this index.
  operations_[index] = nullptr;
  ++finished_;
  if (failed) ++skipped_;
  auto generation = generation_;
  if (progress_) progress_(finished_, urls_.size());
  if (generation != generation_) return;  // the progress block started another prefetch
  if (finished_ == urls_.size()) {
    auto done = std::move(completion_);
    completion_ = nullptr;
    // Expiring the token before the completion runs makes any stray callback of this run do
    // nothing.
    generation_.reset();
    if (done) done(finished_, skipped_);
  } else if (requested_ < urls_.size()) {
    startNext();
  }
}

void ImagePrefetcher::cancelPrefetching() {
  generation_.reset();
  for (auto& operation : operations_) {
    // Slots of finished URLs are already null and are skipped.
    if (operation) operation->cancel();
  }
  operations_.clear();
  progress_ = nullptr;
  completion_ = nullptr;
}

}  // namespace webimage
