#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "webview/WebEngineModule.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;

namespace webview {

class GlibContextSource;
class WebKitPage;

// The process's one engine: GTK started on a display, and the web session of the sign-in in
// use: a web context whose cookies, disk cache and storage live in folders of its own under
// the app's home (see WebsiteDataFolders). GLib's main context is served by the main run loop
// while any engine page lives. A session ends with its sign-in (endSession), its pages with
// it, and the next starts from nothing. The session also follows the home: once the home has
// moved (another session of the simulator, another test), the next page or end gets a
// session of the new home, so no run reads or writes another's web data; pages made before
// keep theirs until they go. Main thread only.
class WebEngine {
 public:
  // One sign-in's web context, on its folders.
  struct Session;
  // One engine page: the web view in the offscreen window that owns it, on its session's
  // context.
  struct Page {
    WebKitWebView* web = nullptr;
    GtkWidget* window = nullptr;
    std::shared_ptr<Session> session;
  };

  // Starts the engine on first use; nullptr when no display could be had.
  static WebEngine* shared();

  // Starts the engine ahead of the first page, a step at each idle moment of the main run
  // loop (the display, GTK, then the web session with one page of `width` × `height`
  // points whose web process is asked to answer), so that the next page made pays only its
  // load; made at the size that page will have, it need not be laid out anew. Nothing more
  // while a started page waits; a page made before the last step drops the rest. What it
  // costs a run that never shows a page: the steps' time on the main thread, a display
  // server, and the engine's network and web processes.
  static void startWhenIdle(double width, double height);
  static WebEngineState state();

  // The device pixels of `points` at the screen's scale, pages' zoom: at least one.
  static int devicePixels(double points);

  // A page for `owner`'s view, on the session in use: the started one when one waits.
  // `owner` hears of the end of the page's session (WebKitPage::endWithSession) until it
  // gives the page back.
  Page takePage(WebKitPage& owner);
  // Destroys `page`, which `owner` took.
  void givePageBack(WebKitPage& owner, Page page);

  // Ends the session in use, as the sign-in it belongs to ends: every page of the engine
  // stops (its web process ends, so no script, timer or request of it runs on; see
  // WebKitPage::endWithSession), the page started ahead goes and another is started for the
  // next session, and the session's cookies, cache and storage go, from the engine and then
  // from disk, after which `done` is called on the main run loop. A session that no page
  // has used, whose folders began empty, has nothing to end. Without a running engine the
  // folders go at once.
  static void endSession(std::function<void()> done = {});

 private:
  WebEngine();
  // Posts step `step` of a start asked for when `pagesAtAsk` pages had been made.
  static void postStartStep(int step, int pagesAtAsk, int widthPixels, int heightPixels);
  // A page of the session in use sized to `widthPixels` × `heightPixels`, or left to its
  // view when 0.
  Page makePage(int widthPixels = 0, int heightPixels = 0);
  void startPage(int widthPixels, int heightPixels);
  void dropStartedPage();
  // A session of the home in use, unless the one in use is; made at the first page.
  void followHome();
  void end(std::function<void()> done);
  // Counts the engine pages alive; the run loop serves GLib only while there are some.
  void viewCreated();
  void viewDestroyed();

  std::shared_ptr<Session> session_;
  std::shared_ptr<GlibContextSource> loopSource_;
  // Whose pages end with their session.
  std::vector<WebKitPage*> owners_;
  int views_ = 0;
  int pagesMade_ = 0;
  Page started_;
  bool startedReady_ = false;
  int startedWidth_ = 0;
  int startedHeight_ = 0;
};

}  // namespace webview
