#include "webview/WebEngine.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "fnd/Paths.h"
#include "fnd/RunLoop.h"
#include "ui/Screen.h"
#include "webview/GlibContextSource.h"
#include "webview/PrivateDisplay.h"
#include "webview/WebsiteDataFolders.h"

namespace webview {
namespace {

WebEngine* runningEngine = nullptr;

// Another user of the machine must not read a parent's page session.
std::filesystem::path privateFolder(const std::filesystem::path& folder) {
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, ignored);
  return folder;
}

}  // namespace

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
  makeContext();
  loopSource_ = std::make_shared<GlibContextSource>();
  runningEngine = this;
}

void WebEngine::makeContext() {
  homeGeneration_ = fnd::Paths::homeGeneration();
  std::string data = privateFolder(websiteDataFolder()).string();
  std::string cookies = privateFolder(cookiesFolder()).string();
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", data.c_str(), nullptr);
  context_ = webkit_web_context_new_with_website_data_manager(manager);
  webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(manager),
                                               (cookies + "/WebKitCookies.sqlite").c_str(),
                                               WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
  g_object_unref(manager);
  webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
  // Downloads are not a thing the app's pages may start.
  g_signal_connect(context_, "download-started",
                   G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download, gpointer) {
                     webkit_download_cancel(download);
                   }),
                   nullptr);
}

void WebEngine::followHome() {
  if (homeGeneration_ == fnd::Paths::homeGeneration()) return;
  // The page started ahead keeps the old home's session: it goes, unseen.
  if (started_.web) {
    gtk_widget_destroy(std::exchange(started_, Page{}).window);
    startedReady_ = false;
    viewDestroyed();
  }
  // Pages still alive hold the old context; they keep it until they go.
  if (views_ > 0) return;
  g_object_unref(context_);
  makeContext();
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
  page.web = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context_));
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

WebEngine::Page WebEngine::takePage() {
  followHome();
  if (!started_.web) return makePage();
  startedReady_ = false;
  return std::exchange(started_, Page{});
}

void WebEngine::viewCreated() {
  if (views_++ == 0) fnd::RunLoop::main().addExternalSource(loopSource_);
}

void WebEngine::viewDestroyed() {
  if (--views_ == 0) fnd::RunLoop::main().removeExternalSource(loopSource_.get());
}

void WebEngine::purgeWebsiteData(std::function<void()> done) {
  if (!runningEngine) {
    emptyWebsiteDataFolders();
    if (done) fnd::mainQueue().async(std::move(done));
    return;
  }
  runningEngine->followHome();
  auto* box = new std::function<void()>(std::move(done));
  WebKitWebsiteDataManager* manager = webkit_web_context_get_website_data_manager(runningEngine->context_);
  // Served even while no web view lives, until the engine answers.
  runningEngine->viewCreated();
  webkit_website_data_manager_clear(
      manager, WEBKIT_WEBSITE_DATA_ALL, 0, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, nullptr);
        std::unique_ptr<std::function<void()>> callback(static_cast<std::function<void()>*>(data));
        fnd::mainQueue().async([callback = std::move(*callback)] {
          runningEngine->viewDestroyed();
          if (callback) callback();
        });
      },
      box);
}

}  // namespace webview
