#pragma once
#include <map>
#include <mutex>
#include <string>

#include "fnd/Clock.h"
#include "tools/demo-server/DemoResource.h"

// The pictures of the children tab's rows, drawn by the server's own code: round tag badges
// (PNG, one WebP with its transparent corners) and small flat illustrations of the study
// records (JPEG and WebP), 50 points at scale 2 as their "@2x" names tell the app. They are
// served under kPath; a name it does not draw answers 404 (one demo badge points at such an
// address), and the same pictures under kSlowPath come only after slowDelay(), while other
// requests go on, so the app's placeholder can be seen. Each picture is drawn once, on first
// request; shapes only, so drawing needs no fonts and is safe on the server's threads.
class DemoRecordPictures {
 public:
  static constexpr const char* kPath = "/resources/children/";
  static constexpr const char* kSlowPath = "/resources/children/slow/";
  static constexpr fnd::Seconds kDefaultSlowDelay{4};

  // The picture at `path` (under kPath, kSlowPath included) with its content type, or 404.
  DemoResource picture(const std::string& path) const;
  // Whether `path` is one of the pictures that come late.
  static bool isSlow(const std::string& path);

  fnd::Seconds slowDelay() const;
  void setSlowDelay(fnd::Seconds delay);

 private:
  mutable std::mutex mutex_;
  mutable std::map<std::string, DemoResource> drawn_;  // by name under kPath
  fnd::Seconds slowDelay_ = kDefaultSlowDelay;
};
