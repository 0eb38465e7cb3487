#pragma once
#include <filesystem>

// A fresh folder under the system's temporary one that is the app's home (fnd::Paths) for
// this object's life, and is removed with it: what a benchmark stores (preferences, caches,
// the web engine's data) never reaches the user's own app home. Made before main(), as a
// benchmark program's static object, it is the home before anything asks for one.
class BenchHome {
 public:
  // With `xdgFolders`, the XDG cache and data folders are in it too, for what keeps its data
  // there rather than in the app's home (GTK, a web view of WebKit's default context).
  explicit BenchHome(bool xdgFolders = false);
  ~BenchHome();
  BenchHome(const BenchHome&) = delete;
  BenchHome& operator=(const BenchHome&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
