#include "webview/WebKitPage.h"

#include <cairo.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "fnd/Log.h"
#include "fnd/Paths.h"
#include "fnd/StorageEpoch.h"
#include "gfx/Image.h"
#include "net/HttpRequest.h"
#include "net/NetError.h"
#include "net/Transport.h"
#include "net/URLCache.h"
#include "ui/Layer.h"
#include "ui/Screen.h"
#include "webview/PageFacts.h"
#include "webview/WebEngine.h"
#include "webview/WebView.h"

namespace webview {
namespace {

constexpr double kEvaluationLimitSeconds = 5;
// The phone's error for a load its web view will not show (a download).
constexpr const char* kFrameLoadErrorDomain = "WebKitErrorDomain";
constexpr long kFrameLoadInterrupted = 102;

// The app's own scripts run in a script world of their own: the page shares its document
// with them but not its globals, so a page that replaces JSON.stringify, getComputedStyle
// or the tree walker changes nothing they see.
constexpr const char* kAppWorld = "quillor-app";

// Every visible text node with its client rectangle (CSS pixels are points here), and the
// page's scrollable size; as many texts and as long ones as PageFacts keeps.
constexpr const char* kPageFactsScript = R"JS((function () {
  var texts = [];
  var root = document.body || document.documentElement;
  if (root) {
    var walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    var node;
    while (texts.length < 2000 && (node = walker.nextNode())) {
      var text = node.nodeValue.replace(/\s+/g, ' ').trim();
      var parent = node.parentElement;
      if (!text || !parent) continue;
      var tag = parent.tagName;
      if (tag === 'SCRIPT' || tag === 'STYLE' || tag === 'NOSCRIPT' || tag === 'TITLE') continue;
      var style = getComputedStyle(parent);
      if (style.visibility === 'hidden' || style.display === 'none' || style.opacity === '0') continue;
      var range = document.createRange();
      range.selectNodeContents(node);
      var r = range.getBoundingClientRect();
      if (r.width <= 0 || r.height <= 0) continue;
      if (r.bottom <= 0 || r.right <= 0 || r.top >= innerHeight || r.left >= innerWidth) continue;
      texts.push([text.slice(0, 4096), r.left, r.top, r.width, r.height]);
    }
  }
  var s = document.scrollingElement || document.documentElement;
  return JSON.stringify({texts: texts, width: s ? s.scrollWidth : 0, height: s ? s.scrollHeight : 0,
                         x: scrollX, y: scrollY});
})())JS";

// Who may have asked for a navigation: "alone ORIGIN" when the page has no frames (the main
// frame asked), "same ORIGIN" when every frame in it is of the page's own origin, else
// "foreign" (a frame of another origin, or a sandboxed one, whose document the page may
// not read, could have asked).
constexpr const char* kFrameScanScript = R"JS((function () {
  var origin = self.origin;
  if (origin === 'null') return 'foreign';
  function ownOrigin(w) {
    for (var i = 0; i < w.frames.length; ++i) {
      try {
        var frame = w.frames[i];
        if (!frame.document || frame.origin !== origin || !ownOrigin(frame)) return false;
      } catch (e) {
        return false;
      }
    }
    return true;
  }
  if (frames.length === 0) return 'alone ' + origin;
  return ownOrigin(self) ? 'same ' + origin : 'foreign';
})())JS";

// What kFrameScanScript's answer says.
struct FrameScan {
  bool alone = false;
  std::string origin;
};

FrameScan frameScanOf(const std::string& answer) {
  FrameScan scan;
  for (const char* form : {"alone ", "same "}) {
    if (answer.rfind(form, 0) == 0) {
      scan.alone = form[0] == 'a';
      scan.origin = answer.substr(std::strlen(form));
    }
  }
  return scan;
}

std::string schemeOf(const std::string& url) {
  auto colon = url.find(':');
  if (colon == std::string::npos) return {};
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme;
}

bool isWebScheme(const std::string& url) {
  auto scheme = schemeOf(url);
  return scheme == "http" || scheme == "https";
}

// What may reach the engine as a navigation of its own: web pages and empty frames.
bool reachesEngine(const std::string& url) {
  return isWebScheme(url) || url == "about:blank" || url == "about:srcdoc";
}

// A string page may see files only in the app's own cache folder.
bool isCacheFolderURL(const std::string& url) {
  std::string prefix = "file://" + fnd::Paths::caches().string() + "/";
  return url.compare(0, prefix.size(), prefix) == 0 && url.find("/../") == std::string::npos;
}

NavigationType navigationTypeOf(WebKitNavigationType type) {
  switch (type) {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED: return NavigationType::LinkClicked;
    case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED: return NavigationType::FormSubmitted;
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD: return NavigationType::BackForward;
    case WEBKIT_NAVIGATION_TYPE_RELOAD: return NavigationType::Reload;
    case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED: return NavigationType::FormResubmitted;
    default: return NavigationType::Other;
  }
}

fnd::Error netErrorOf(const GError* error, const std::string& url) {
  if (error->domain == WEBKIT_NETWORK_ERROR && error->code == WEBKIT_NETWORK_ERROR_CANCELLED) {
    return net::makeNetError(net::kErrorCancelled, url);
  }
  if ((error->domain == WEBKIT_NETWORK_ERROR && error->code == WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL) ||
      (error->domain == WEBKIT_POLICY_ERROR && error->code == WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI)) {
    return net::makeNetError(net::kErrorUnsupportedURL, url);
  }
  if (error->domain == G_IO_ERROR) {
    switch (error->code) {
      case G_IO_ERROR_TIMED_OUT: return net::makeNetError(net::kErrorTimedOut, url);
      case G_IO_ERROR_CONNECTION_REFUSED:
      case G_IO_ERROR_HOST_UNREACHABLE:
      case G_IO_ERROR_NETWORK_UNREACHABLE: return net::makeNetError(net::kErrorCannotConnectToHost, url);
      default: break;
    }
  }
  if (error->domain == G_RESOLVER_ERROR) return net::makeNetError(net::kErrorCannotFindHost, url);
  if (error->domain == G_TLS_ERROR) return net::makeNetError(net::kErrorSecureConnectionFailed, url);
  return net::makeNetError(net::kErrorUnknown, url, error->message ? error->message : "");
}

// Nothing thrown may cross a callback of the engine: it would end the process. Only memory
// can run out in ours; the event is dropped.
template <class F>
void guarded(F work) {
  try {
    work();
  } catch (const std::exception& e) {
    fnd::log(std::string("web: an engine callback failed: ") + e.what());
  } catch (...) {
    fnd::log("web: an engine callback failed");
  }
}

// Hands a callback of the engine the page, while it lives.
struct PageRef {
  std::weak_ptr<int> life;
  WebKitPage* page;
  WebKitPage* get() const { return life.expired() ? nullptr : page; }
};

std::shared_ptr<const gfx::Image> imageOf(cairo_surface_t* surface, double scale) {
  if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
  cairo_surface_flush(surface);
  int width = cairo_image_surface_get_width(surface);
  int height = cairo_image_surface_get_height(surface);
  int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  if (width <= 0 || height <= 0 || !data) return nullptr;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    std::memcpy(&pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)], data + y * stride,
                static_cast<std::size_t>(width) * 4);
  }
  return gfx::Image::fromPixels(width, height, scale, std::move(pixels));
}

}  // namespace

template <class F>
void WebKitPage::post(F work) {
  fnd::mainQueue().async([life = std::weak_ptr<int>(life_), work = std::move(work)]() mutable {
    if (!life.expired()) work();
  });
}

WebKitPage::WebKitPage(WebView& view) : view_(view) {
  pageScale_ = ui::Screen::main().scale();
  hasEnginePage();
}

bool WebKitPage::hasEnginePage() {
  if (web_) return true;
  WebEngine* engine = WebEngine::shared();
  if (!engine) return false;
  WebEngine::Page page = engine->takePage(*this);
  ++pagesTaken_;
  web_ = page.web;
  window_ = page.window;
  session_ = std::move(page.session);

  g_signal_connect(web_, "decide-policy",
                   G_CALLBACK(+[](WebKitWebView*, WebKitPolicyDecision* d, WebKitPolicyDecisionType t, gpointer p) -> gboolean {
                     gboolean handled = FALSE;
                     guarded([&] { handled = static_cast<WebKitPage*>(p)->decidePolicy(d, t); });
                     // Undecided after a failure: refused, never left to the engine's default.
                     if (!handled) webkit_policy_decision_ignore(d);
                     return TRUE;
                   }),
                   this);
  g_signal_connect(web_, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer p) {
                     guarded([&] { static_cast<WebKitPage*>(p)->loadChanged(e); });
                   }),
                   this);
  g_signal_connect(web_, "load-failed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer p) -> gboolean {
                     guarded([&] { static_cast<WebKitPage*>(p)->loadFailed(uri ? uri : "", error); });
                     return TRUE;
                   }),
                   this);
  g_signal_connect(web_, "load-failed-with-tls-errors",
                   G_CALLBACK(+[](WebKitWebView*, gchar* uri, GTlsCertificate*, GTlsCertificateFlags, gpointer p) -> gboolean {
                     guarded([&] { static_cast<WebKitPage*>(p)->loadFailedWithTLSErrors(uri ? uri : ""); });
                     return TRUE;
                   }),
                   this);
  g_signal_connect(web_, "web-process-terminated",
                   G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason, gpointer p) {
                     guarded([&] { static_cast<WebKitPage*>(p)->webProcessTerminated(); });
                   }),
                   this);
  // A new size reaches the engine a moment after resize(): take the page as it then lays out.
  g_signal_connect(web_, "size-allocate", G_CALLBACK(+[](GtkWidget*, GdkRectangle*, gpointer p) {
                     guarded([&] { static_cast<WebKitPage*>(p)->scheduleRefresh(); });
                   }),
                   this);
  // A page taken after the last one's session ended has the view's size to take.
  if (width_ > 0 && height_ > 0) resize(width_, height_);
  return true;
}

WebKitPage::~WebKitPage() {
  if (fetch_) static_cast<net::Transport::Task*>(fetch_.get())->cancel();
  if (timeOut_) timeOut_->cancel();
  if (!web_) return;
  g_signal_handlers_disconnect_by_data(web_, this);
  webkit_web_view_stop_loading(web_);
  WebEngine::shared()->givePageBack(*this, {web_, window_, std::move(session_)});
}

void WebKitPage::endWithSession() {
  if (fetch_) static_cast<net::Transport::Task*>(fetch_.get())->cancel();
  fetch_.reset();
  if (timeOut_) timeOut_->cancel();
  ++generation_;
  g_signal_handlers_disconnect_by_data(web_, this);
  // Closing the view would leave its scripts and timers a moment more in the web process.
  webkit_web_view_terminate_web_process(web_);
  WebEngine::shared()->givePageBack(*this, {std::exchange(web_, nullptr), std::exchange(window_, nullptr),
                                            std::move(session_)});
  const bool wasLoading = loading_;
  pageGone_ = true;
  loading_ = false;
  startReported_ = false;
  hasApproval_ = false;
  view_.textBoxes_.clear();
  view_.layer()->setContents(nullptr);
  if (wasLoading && !failed_) failTopLevel(net::makeNetError(net::kErrorCancelled, view_.request().url));
}

void WebKitPage::resize(double width, double height) {
  width_ = width;
  height_ = height;
  if (!web_) return;
  const int w = WebEngine::devicePixels(width);
  const int h = WebEngine::devicePixels(height);
  int current[2] = {0, 0};
  gtk_widget_get_size_request(GTK_WIDGET(web_), &current[0], &current[1]);
  // The same size again (a page started at the screen's size) would only lay the window
  // out and draw it anew.
  if (current[0] != w || current[1] != h) {
    gtk_widget_set_size_request(GTK_WIDGET(web_), w, h);
    gtk_window_resize(GTK_WINDOW(window_), w, h);
  }
  scheduleRefresh();
}

void WebKitPage::load(const WebRequest& request, NavigationType type) {
  post([this, request, type] { startTopLevel(request, type); });
}

void WebKitPage::startTopLevel(WebRequest request, NavigationType type) {
  request.mainDocumentURL = request.url;
  if (auto delegate = view_.delegate(); delegate && !delegate->webViewShouldStartLoad(view_, request, type)) return;
  if (!hasEnginePage()) {
    failTopLevel(net::makeNetError(net::kErrorUnknown, request.url, "no display for web pages"));
    return;
  }
  loadedFromString_ = false;
  if (!reachesEngine(request.url)) {
    failTopLevel(net::makeNetError(net::kErrorUnsupportedURL, request.url));
    return;
  }
  if (request.cachePolicy == CachePolicy::ReturnCacheDataElseLoad && isWebScheme(request.url)) {
    fetchCacheFirst(request);
    return;
  }
  approve(request.url);
  webkit_web_view_load_uri(web_, request.url.c_str());
  armTimeOut(request.timeout);
}

void WebKitPage::fetchCacheFirst(const WebRequest& request) {
  if (auto kept = net::URLCache::shared().cachedResponseIgnoringAge(request.url)) {
    loadFetched(kept->url.empty() ? request.url : kept->url, kept->body, kept->mimeType());
    return;
  }
  if (fetch_) static_cast<net::Transport::Task*>(fetch_.get())->cancel();
  // The engine's own start comes only when the fetched page is handed to it.
  loading_ = true;
  failed_ = false;
  startReported_ = true;
  view_.delegate() ? view_.delegate()->webViewDidStartLoad(view_) : void();
  net::HttpRequest get;
  get.url = request.url;
  get.timeout = request.timeout;
  unsigned generation = ++generation_;
  net::Transport::Handlers handlers;
  handlers.completion = [life = std::weak_ptr<int>(life_), this, generation, url = request.url,
                         epoch = fnd::StorageEpoch::current()](net::HttpResponse response, fnd::OptionalError error) {
    fnd::mainQueue().async([life, this, generation, url, epoch, response = std::move(response),
                            error = std::move(error)] {
      if (life.expired() || generation != generation_) return;
      fetch_.reset();
      if (error) {
        loading_ = false;
        startReported_ = false;
        failTopLevel(*error);
        return;
      }
      net::URLCache::shared().storePageResponse(url, response, *epoch);
      loadFetched(response.url.empty() ? url : response.url, response.body, response.mimeType());
    });
  };
  auto task = net::defaultTransport()->start(std::move(get), std::move(handlers));
  fetch_ = std::shared_ptr<void>(task, task.get());
}

void WebKitPage::loadFetched(const std::string& baseURL, const std::string& body, const std::string& mimeType) {
  approve(baseURL);
  GBytes* bytes = g_bytes_new(body.data(), body.size());
  webkit_web_view_load_bytes(web_, bytes, mimeType.empty() ? "text/html" : mimeType.c_str(), "UTF-8", baseURL.c_str());
  g_bytes_unref(bytes);
}

void WebKitPage::loadHTML(const std::string& html, const std::string& baseURL) {
  post([this, html, baseURL] {
    WebRequest request;
    request.url = baseURL.empty() ? "about:blank" : baseURL;
    request.mainDocumentURL = request.url;
    if (auto delegate = view_.delegate(); delegate && !delegate->webViewShouldStartLoad(view_, request, NavigationType::Other)) {
      return;
    }
    if (!hasEnginePage()) return;
    if (!baseURL.empty() && !isWebScheme(baseURL) && !isCacheFolderURL(baseURL)) {
      failTopLevel(net::makeNetError(net::kErrorUnsupportedURL, baseURL));
      return;
    }
    loadedFromString_ = true;
    html_ = html;
    htmlBaseURL_ = baseURL;
    approve(request.url);
    webkit_web_view_load_html(web_, html.c_str(), baseURL.empty() ? nullptr : baseURL.c_str());
  });
}

void WebKitPage::reload() {
  post([this] {
    if (!hasEnginePage()) return;
    if (loadedFromString_) {
      WebRequest request;
      request.url = htmlBaseURL_.empty() ? "about:blank" : htmlBaseURL_;
      request.mainDocumentURL = request.url;
      if (auto d = view_.delegate(); d && !d->webViewShouldStartLoad(view_, request, NavigationType::Reload)) return;
      approve(request.url);
      webkit_web_view_load_html(web_, html_.c_str(), htmlBaseURL_.empty() ? nullptr : htmlBaseURL_.c_str());
      return;
    }
    WebRequest request = view_.request();
    if (!committedURL_.empty()) request.url = committedURL_;
    if (request.url.empty()) return;
    startTopLevel(request, NavigationType::Reload);
  });
}

void WebKitPage::stop() {
  if (!web_) return;
  if (fetch_) {
    static_cast<net::Transport::Task*>(fetch_.get())->cancel();
    fetch_.reset();
    ++generation_;
    if (loading_) {
      loading_ = false;
      startReported_ = false;
      failTopLevel(net::makeNetError(net::kErrorCancelled, view_.request().url));
    }
    return;
  }
  webkit_web_view_stop_loading(web_);
}

void WebKitPage::approve(const std::string& url) {
  approvedURL_ = url;
  hasApproval_ = true;
}

void WebKitPage::armTimeOut(fnd::Seconds timeout) {
  if (timeOut_) timeOut_->cancel();
  if (timeout.count() <= 0) timeout = fnd::Seconds(60);
  unsigned generation = ++generation_;
  timeOut_ = fnd::mainQueue().after(timeout, [life = std::weak_ptr<int>(life_), this, generation] {
    if (life.expired() || generation != generation_ || !loading_) return;
    std::string url = view_.request().url;
    swallowFailure_ = true;
    webkit_web_view_stop_loading(web_);
    failTopLevel(net::makeNetError(net::kErrorTimedOut, url));
  });
}

void WebKitPage::failTopLevel(const fnd::Error& error) {
  failed_ = true;
  post([this, error] {
    if (auto delegate = view_.delegate()) delegate->webViewDidFailLoad(view_, error);
  });
}

bool WebKitPage::decidePolicy(void* rawDecision, int type) {
  auto* decision = static_cast<WebKitPolicyDecision*>(rawDecision);
  switch (static_cast<WebKitPolicyDecisionType>(type)) {
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      webkit_policy_decision_ignore(decision);
      return true;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
      auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      // What the engine cannot show would become a download.
      if (!webkit_response_policy_decision_is_mime_type_supported(response)) {
        downloadRefused_ = true;
        webkit_policy_decision_ignore(decision);
      } else {
        webkit_policy_decision_use(decision);
      }
      return true;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      std::string url = uri ? uri : "";
      if (hasApproval_ && (url == approvedURL_ || url == approvedURL_ + "/")) {
        hasApproval_ = false;
        webkit_policy_decision_use(decision);
        return true;
      }
      if (schemeOf(url) == "file" && loadedFromString_ && isCacheFolderURL(htmlBaseURL_) && isCacheFolderURL(url)) {
        webkit_policy_decision_use(decision);
        return true;
      }
      decideLater(decision, url, navigationTypeOf(webkit_navigation_action_get_navigation_type(action)));
      return true;
    }
  }
  return false;
}

void WebKitPage::decideLater(void* rawDecision, const std::string& url, NavigationType type) {
  auto* decision = static_cast<WebKitPolicyDecision*>(g_object_ref(rawDecision));
  auto settle = std::shared_ptr<WebKitPolicyDecision>(decision, [](WebKitPolicyDecision* d) {
    // Undecided (the view went away): the engine must not wait for ever.
    g_object_unref(d);
  });
  fnd::mainQueue().async([life = std::weak_ptr<int>(life_), this, taken = pagesTaken_, settle, url, type] {
    // Asked by a page that has gone since (with its view, or with its session).
    if (life.expired() || taken != pagesTaken_) {
      webkit_policy_decision_ignore(settle.get());
      return;
    }
    WebRequest request;
    request.url = url;
    request.mainDocumentURL = committedURL_.empty() ? url : committedURL_;
    request.cachePolicy = view_.request().cachePolicy;
    const bool loadsInEngine = reachesEngine(url);
    // The engine names neither the frame that asks nor the one that navigates; the page's
    // frames say whether it can only have been the page itself.
    FrameScan scan = loadsInEngine ? FrameScan{} : frameScanOf(runScript(kAppWorld, kFrameScanScript));
    request.requestingOrigin = scan.origin;
    if (auto delegate = view_.delegate(); delegate && !delegate->webViewShouldStartLoad(view_, request, type)) {
      webkit_policy_decision_ignore(settle.get());
      return;
    }
    if (!loadsInEngine) {
      webkit_policy_decision_ignore(settle.get());
      // A frame's refused navigation is not the page's failure; with frames in the page,
      // which one navigated is unknown, and a page that loaded is not failed on a guess.
      if (scan.alone) failTopLevel(net::makeNetError(net::kErrorUnsupportedURL, url));
      return;
    }
    webkit_policy_decision_use(settle.get());
  });
}

void WebKitPage::loadChanged(int event) {
  switch (static_cast<WebKitLoadEvent>(event)) {
    case WEBKIT_LOAD_STARTED:
      pageGone_ = false;
      downloadRefused_ = false;
      loading_ = true;
      failed_ = false;
      swallowFailure_ = false;
      if (startReported_) {
        startReported_ = false;
      } else {
        post([this] {
          if (auto delegate = view_.delegate()) delegate->webViewDidStartLoad(view_);
        });
      }
      break;
    case WEBKIT_LOAD_COMMITTED: {
      const char* uri = webkit_web_view_get_uri(web_);
      committedURL_ = uri ? uri : "";
      view_.request_.url = committedURL_;
      view_.request_.mainDocumentURL = committedURL_;
      break;
    }
    case WEBKIT_LOAD_FINISHED:
      loading_ = false;
      if (timeOut_) timeOut_->cancel();
      if (!failed_) {
        post([this] {
          if (auto delegate = view_.delegate()) delegate->webViewDidFinishLoad(view_);
        });
      }
      scheduleRefresh();
      break;
    default:
      break;
  }
}

bool WebKitPage::loadFailed(const std::string& url, const void* rawError) {
  const auto* error = static_cast<const GError*>(rawError);
  // A navigation the delegate refused: it ends without a call.
  if (error->domain == WEBKIT_POLICY_ERROR && error->code == WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) {
    // Unless it was a download: that load did start, and ends as interrupted.
    if (!std::exchange(downloadRefused_, false)) return true;
    fnd::Error interrupted{kFrameLoadErrorDomain, kFrameLoadInterrupted, "Frame load interrupted"};
    interrupted.userInfo[net::kErrorURLKey] = url;
    failTopLevel(interrupted);
    return true;
  }
  if (swallowFailure_ || failed_) {
    swallowFailure_ = false;
    failed_ = true;
    return true;
  }
  failTopLevel(netErrorOf(error, url));
  return true;
}

bool WebKitPage::loadFailedWithTLSErrors(const std::string& url) {
  failTopLevel(net::makeNetError(net::kErrorServerCertificateUntrusted, url));
  return true;
}

// The page went with its process (it crashed, or the system ended it): whether it was
// loading or shown, it fails as a load that lost its connection, so every screen offers
// what it offers for a failed load. What it showed goes too: a picture of a page that is not
// there would only swallow taps. The next load starts a new web process.
void WebKitPage::webProcessTerminated() {
  pageGone_ = true;
  loading_ = false;
  startReported_ = false;
  if (timeOut_) timeOut_->cancel();
  view_.textBoxes_.clear();
  view_.layer()->setContents(nullptr);
  if (!failed_) failTopLevel(net::makeNetError(net::kErrorNetworkConnectionLost, view_.request().url));
}

std::string WebKitPage::evaluate(const std::string& script) {
  std::string text = runScript(nullptr, script);
  scheduleRefresh();
  return text;
}

std::string WebKitPage::runScript(const char* world, const std::string& script) {
  if (!web_ || pageGone_) return {};
  struct Evaluation {
    bool done = false;
    std::string text;
  };
  auto state = std::make_shared<Evaluation>();
  webkit_web_view_evaluate_javascript(
      web_, script.c_str(), static_cast<gssize>(script.size()), world, nullptr, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::shared_ptr<Evaluation>> box(static_cast<std::shared_ptr<Evaluation>*>(data));
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        if (value) {
          if (!jsc_value_is_undefined(value)) {
            gchar* text = jsc_value_to_string(value);
            guarded([&] {
              if (text) (*box)->text = text;
            });
            g_free(text);
          }
          g_object_unref(value);
        }
        (*box)->done = true;
      },
      new std::shared_ptr<Evaluation>(state));
  bool timedOut = false;
  guint timer = g_timeout_add(static_cast<guint>(kEvaluationLimitSeconds * 1000), +[](gpointer flag) -> gboolean {
    *static_cast<bool*>(flag) = true;
    return G_SOURCE_REMOVE;
  }, &timedOut);
  while (!state->done && !timedOut) g_main_context_iteration(nullptr, TRUE);
  if (!timedOut) g_source_remove(timer);
  return state->done ? state->text : std::string();
}

void WebKitPage::scrollTo(double x, double y) {
  if (!web_ || pageGone_) return;
  std::string script = "window.scrollTo(" + std::to_string(x) + "," + std::to_string(y) + ")";
  webkit_web_view_evaluate_javascript(web_, script.c_str(), -1, kAppWorld, nullptr, nullptr, nullptr, nullptr);
  scheduleRefresh();
}

void WebKitPage::click(double x, double y) {
  if (!web_ || pageGone_) return;
  std::string script = "(function(){var e=document.elementFromPoint(" + std::to_string(x) + "," + std::to_string(y) +
                       ");if(e)e.click();})()";
  webkit_web_view_evaluate_javascript(web_, script.c_str(), -1, kAppWorld, nullptr, nullptr, nullptr, nullptr);
  scheduleRefresh();
}

void WebKitPage::scheduleRefresh() {
  // Before the first document commits there is nothing to show, and a snapshot would only
  // hold the first load up in the web process.
  if (!web_ || pageGone_ || refreshPending_ || committedURL_.empty()) return;
  refreshPending_ = true;
  post([this] {
    refreshPending_ = false;
    if (!pageGone_) refresh();
  });
}

void WebKitPage::refresh() {
  webkit_web_view_get_snapshot(
      web_, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_TRANSPARENT_BACKGROUND, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<PageRef> ref(static_cast<PageRef*>(data));
        cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        WebKitPage* page = ref->get();
        guarded([&] {
          if (page && surface && !page->pageGone_) page->view_.layer()->setContents(imageOf(surface, page->pageScale_));
        });
        if (surface) cairo_surface_destroy(surface);
      },
      new PageRef{life_, this});
  webkit_web_view_evaluate_javascript(
      web_, kPageFactsScript, -1, kAppWorld, nullptr, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<PageRef> ref(static_cast<PageRef*>(data));
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        if (!value) return;
        gchar* text = jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr;
        g_object_unref(value);
        guarded([&] {
          WebKitPage* page = ref->get();
          auto facts = page && text && !page->pageGone_ ? PageFacts::read(text) : std::nullopt;
          if (!facts) return;
          page->view_.textBoxes_ = std::move(facts->texts);
          page->view_.pageDidReport(facts->width, facts->height);
        });
        g_free(text);
      },
      new PageRef{life_, this});
}

}  // namespace webview
