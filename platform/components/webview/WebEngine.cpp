#include "webview/WebEngine.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "fnd/RunLoop.h"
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
    return new WebEngine();
  }();
  return engine;
}

WebEngine::WebEngine() {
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
  loopSource_ = std::make_shared<GlibContextSource>();
  runningEngine = this;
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
