#include "webview/WebEngine.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "fnd/Paths.h"
#include "fnd/RunLoop.h"
#include "ui/Screen.h"
#include "webview/GlibContextSource.h"
#include "webview/PrivateDisplay.h"
#include "webview/WebKitPage.h"
#include "webview/WebsiteDataFolders.h"

namespace webview {
namespace {

WebEngine* runningEngine = nullptr;

}  // namespace

struct WebEngine::Session {
  Session(WebsiteDataFolders folders, bool mayHoldData)
      : folders(std::move(folders)), homeGeneration(fnd::Paths::homeGeneration()), mayHoldData(mayHoldData) {
    const std::string data = this->folders.data.string();
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", data.c_str(), nullptr);
    context = webkit_web_context_new_with_website_data_manager(manager);
    webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(manager),
                                                 (this->folders.cookies / "WebKitCookies.sqlite").c_str(),
                                                 WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    g_object_unref(manager);
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
    // Downloads are not a thing the app's pages may start.
    g_signal_connect(context, "download-started",
                     G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download, gpointer) {
                       webkit_download_cancel(download);
                     }),
                     nullptr);
  }
  ~Session() { g_object_unref(context); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  WebsiteDataFolders folders;
  std::uint64_t homeGeneration;  // fnd::Paths' when the session began
  WebKitWebContext* context = nullptr;
  // A page of the session was handed to a view, or its folders were found on disk.
  bool mayHoldData;
};

WebEngine* WebEngine::shared() {
  static WebEngine* engine = [] () -> WebEngine* {
    FND_ASSERT_MAIN_THREAD();
    // Set before GTK starts: no accessibility bus to look for, and the software path that
    // lets snapshots of an offscreen window show the page.
    ::setenv("NO_AT_BRIDGE", "1", 1);
    ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);
    if (!ensureDisplay()) return nullptr;
    if (!gtk_init_check(nullptr, nullptr)) return nullptr;
    // In place of GDK's, which ends the process without a word.
    XSetIOErrorHandler([](Display*) -> int { endForLostDisplay(); });
    return new WebEngine();
  }();
  return engine;
}

WebEngine::WebEngine() {
  loopSource_ = std::make_shared<GlibContextSource>();
  runningEngine = this;
}

void WebEngine::followHome() {
  if (session_ && session_->homeGeneration == fnd::Paths::homeGeneration()) return;
  // The page started ahead is of the old home's session: it goes, unseen.
  dropStartedPage();
  auto folders = WebsiteDataFolders::inUse();
  // What is left of a session that ended is nobody's.
  folders.removeOthers();
  session_ = std::make_shared<Session>(std::move(folders), true);
}

void WebEngine::dropStartedPage() {
  if (!started_.web) return;
  gtk_widget_destroy(std::exchange(started_, Page{}).window);
  startedReady_ = false;
  viewDestroyed();
}

void WebEngine::startWhenIdle(double width, double height) {
  FND_ASSERT_MAIN_THREAD();
  if (runningEngine && runningEngine->started_.web) return;
  postStartStep(0, state().pagesMade, devicePixels(width), devicePixels(height));
}

int WebEngine::devicePixels(double points) {
  return std::max(1, static_cast<int>(std::ceil(points * ui::Screen::main().scale())));
}

void WebEngine::postStartStep(int step, int pagesAtAsk, int widthPixels, int heightPixels) {
  fnd::RunLoop::main().postWhenIdle([=] {
    // A page made since started the engine itself: the start has nothing left to do.
    if (state().pagesMade != pagesAtAsk) return;
    if (step == 0 && !ensureDisplay()) return;
    if (step == 1 && !shared()) return;
    if (step == 2) {
      runningEngine->startPage(widthPixels, heightPixels);
      return;
    }
    postStartStep(step + 1, pagesAtAsk, widthPixels, heightPixels);
  });
}

WebEngineState WebEngine::state() {
  if (!runningEngine) return {};
  return {true, runningEngine->pagesMade_, runningEngine->started_.web != nullptr, runningEngine->startedReady_};
}

WebEngine::Page WebEngine::makePage(int widthPixels, int heightPixels) {
  viewCreated();
  ++pagesMade_;
  Page page;
  page.session = session_;
  page.web = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(session_->context));
  WebKitSettings* settings = webkit_web_view_get_settings(page.web);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_smooth_scrolling(settings, FALSE);
  webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  GdkRGBA clear{0, 0, 0, 0};
  webkit_web_view_set_background_color(page.web, &clear);
  // Pages show at the screen's scale, so CSS pixels are points.
  webkit_web_view_set_zoom_level(page.web, ui::Screen::main().scale());
  // window.open and target="_blank" make no new view.
  g_signal_connect(page.web, "create", G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction*, gpointer) -> GtkWidget* {
                     return nullptr;
                   }),
                   nullptr);
  page.window = gtk_offscreen_window_new();
  gtk_container_add(GTK_CONTAINER(page.window), GTK_WIDGET(page.web));
  if (widthPixels > 0 && heightPixels > 0) {
    gtk_widget_set_size_request(GTK_WIDGET(page.web), widthPixels, heightPixels);
    gtk_window_resize(GTK_WINDOW(page.window), widthPixels, heightPixels);
  }
  gtk_widget_show_all(page.window);
  return page;
}

void WebEngine::startPage(int widthPixels, int heightPixels) {
  followHome();
  if (started_.web) return;
  started_ = makePage(widthPixels, heightPixels);
  startedReady_ = false;
  startedWidth_ = widthPixels;
  startedHeight_ = heightPixels;
  // A script makes the engine start the page's web process without a navigation: nothing
  // joins the page's history, and its view hears of no load.
  webkit_web_view_evaluate_javascript(
      started_.web, "0", -1, nullptr, nullptr, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer) {
        if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr)) {
          g_object_unref(value);
        }
        if (runningEngine && runningEngine->started_.web == WEBKIT_WEB_VIEW(source)) runningEngine->startedReady_ = true;
      },
      nullptr);
}

WebEngine::Page WebEngine::takePage(WebKitPage& owner) {
  followHome();
  owners_.push_back(&owner);
  session_->mayHoldData = true;
  if (!started_.web) return makePage();
  startedReady_ = false;
  return std::exchange(started_, Page{});
}

void WebEngine::givePageBack(WebKitPage& owner, Page page) {
  std::erase(owners_, &owner);
  gtk_widget_destroy(page.window);
  viewDestroyed();
}

void WebEngine::viewCreated() {
  if (views_++ == 0) fnd::RunLoop::main().addExternalSource(loopSource_);
}

void WebEngine::viewDestroyed() {
  if (--views_ == 0) fnd::RunLoop::main().removeExternalSource(loopSource_.get());
}

void WebEngine::endSession(std::function<void()> done) {
  if (!runningEngine) {
    WebsiteDataFolders::startOver();
    if (done) fnd::mainQueue().async(std::move(done));
    return;
  }
  runningEngine->end(std::move(done));
}

void WebEngine::end(std::function<void()> done) {
  if (!session_ || session_->homeGeneration != fnd::Paths::homeGeneration()) {
    // No page has had a session of the home in use: its folders go on disk, as without an
    // engine, and what is left of a home before goes too.
    dropStartedPage();
    for (WebKitPage* owner : std::vector<WebKitPage*>(owners_)) owner->endWithSession();
    session_.reset();
    WebsiteDataFolders::startOver();
    if (done) fnd::mainQueue().async(std::move(done));
    return;
  }
  if (!session_->mayHoldData && owners_.empty()) {
    if (done) fnd::mainQueue().async(std::move(done));
    return;
  }
  // The next session's folders come first: from then on, whatever cuts the rest short, the
  // ended session's are the ones nobody reads.
  auto ended = std::exchange(session_, std::make_shared<Session>(WebsiteDataFolders::makeNext(), false));
  const bool restart = started_.web != nullptr;
  dropStartedPage();
  for (WebKitPage* owner : std::vector<WebKitPage*>(owners_)) owner->endWithSession();
  if (restart) postStartStep(2, pagesMade_, startedWidth_, startedHeight_);

  // The engine empties the session's stores (its network process's too) before the context
  // and then the folders go; served while no page lives, until the engine answers.
  viewCreated();
  WebKitWebsiteDataManager* manager = webkit_web_context_get_website_data_manager(ended->context);
  auto* job = new std::pair<std::shared_ptr<Session>, std::function<void()>>(std::move(ended), std::move(done));
  webkit_website_data_manager_clear(
      manager, WEBKIT_WEBSITE_DATA_ALL, 0, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, nullptr);
        std::unique_ptr<std::pair<std::shared_ptr<Session>, std::function<void()>>> job(
            static_cast<std::pair<std::shared_ptr<Session>, std::function<void()>>*>(data));
        fnd::mainQueue().async([session = std::move(job->first), done = std::move(job->second)]() mutable {
          const WebsiteDataFolders folders = session->folders;
          session.reset();
          folders.remove();
          runningEngine->viewDestroyed();
          if (done) done();
        });
      },
      job);
}

}  // namespace webview
