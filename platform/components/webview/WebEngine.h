#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "webview/WebEngineModule.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitWebView WebKitWebView;

namespace webview {

class GlibContextSource;

// The process's one engine: GTK started on a display, the web context whose cookies, disk
// cache and local storage live under the app's home (Library/Caches/WebKit and
// Library/Cookies, mode 0700), and GLib's main context served by the main run loop while any
// web view lives. The context follows the home: once it has moved (another session of the
// simulator, another test) and no page of the old one lives, the next page or purge gets a
// context of the new home, so no session reads or writes another's web data. Main thread
// only.
class WebEngine {
 public:
  // One engine page: the web view in the offscreen window that owns it.
  struct Page {
    WebKitWebView* web = nullptr;
    GtkWidget* window = nullptr;
  };

  // Starts the engine on first use; nullptr when no display could be had.
  static WebEngine* shared();

  // Starts the engine ahead of the first page, a step at each idle moment of the main run
  // loop (the display, GTK with the web context, then one page of `width` × `height`
  // points whose web process is asked to answer), so that the next page made pays only its
  // load; made at the size that page will have, it need not be laid out anew. Nothing more
  // while a started page waits; a page made before the last step drops the rest. What it
  // costs a run that never shows a page: the steps' time on the main thread, a display
  // server, and the engine's network and web processes.
  static void startWhenIdle(double width, double height);
  static WebEngineState state();

  WebKitWebContext* context() const { return context_; }
  // The device pixels of `points` at the screen's scale, pages' zoom: at least one.
  static int devicePixels(double points);

  // A page for a new view, the started one when one waits; it counts as a live view until
  // viewDestroyed().
  Page takePage();

  // Counts the web views alive; the run loop serves GLib only while there are some.
  void viewCreated();
  void viewDestroyed();

  // Empties the engine's cookies, cache and storage (sign-out), then calls `done` on the
  // main run loop. Without a running engine the folders are emptied on disk at once.
  static void purgeWebsiteData(std::function<void()> done = {});

 private:
  WebEngine();
  // Posts step `step` of a start asked for when `pagesAtAsk` pages had been made.
  static void postStartStep(int step, int pagesAtAsk, int widthPixels, int heightPixels);
  // A page sized to `widthPixels` × `heightPixels`, or left to its view when 0.
  Page makePage(int widthPixels = 0, int heightPixels = 0);
  void startPage(int widthPixels, int heightPixels);
  // A context whose data lives under the home in use now.
  void makeContext();
  // A new context when the home has moved since this one was made, once no page holds it.
  void followHome();

  WebKitWebContext* context_ = nullptr;
  std::uint64_t homeGeneration_ = 0;  // fnd::Paths' when context_ was made
  std::shared_ptr<GlibContextSource> loopSource_;
  int views_ = 0;
  int pagesMade_ = 0;
  Page started_;
  bool startedReady_ = false;
};

}  // namespace webview
