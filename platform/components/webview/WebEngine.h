#pragma once
#include <functional>
#include <memory>

typedef struct _WebKitWebContext WebKitWebContext;

namespace webview {

class GlibContextSource;

// The process's one engine: GTK started on a display, the web context whose cookies, disk
// cache and local storage live under the app's home (Library/Caches/WebKit and
// Library/Cookies, mode 0700), and GLib's main context served by the main run loop while any
// web view lives. Main thread only.
class WebEngine {
 public:
  // Starts the engine on first use; nullptr when no display could be had.
  static WebEngine* shared();

  WebKitWebContext* context() const { return context_; }

  // Counts the web views alive; the run loop serves GLib only while there are some.
  void viewCreated();
  void viewDestroyed();

  // Empties the engine's cookies, cache and storage (sign-out), then calls `done` on the
  // main run loop. Without a running engine the folders are emptied on disk at once.
  static void purgeWebsiteData(std::function<void()> done = {});

 private:
  WebEngine();

  WebKitWebContext* context_ = nullptr;
  std::shared_ptr<GlibContextSource> loopSource_;
  int views_ = 0;
};

}  // namespace webview
