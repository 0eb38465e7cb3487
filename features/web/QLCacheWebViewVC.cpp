#include "features/web/QLCacheWebViewVC.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "core/util/BarButtonItem+SimCategory.h"
#include "core/util/QLBaseViewController.h"
#include "fnd/Log.h"
#include "fnd/Settings.h"
#include "fnd/Text.h"
#include "fnd/Url.h"
#include "gfx/Color.h"
#include "kit/SimButton.h"
#include "ui/Button.h"
#include "ui/BarButtonItem.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

namespace {

constexpr const char* kRefreshText = "刷新";

// "scheme://host:port" in lower case with the port always written; empty unless `url` is
// http(s) with a host.
std::string webOriginOf(const std::string& url) {
  auto parsed = fnd::Url::parse(url);
  if (!parsed || parsed->host().empty()) return {};
  std::string scheme = parsed->scheme();
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  if (scheme != "http" && scheme != "https") return {};
  std::string host = parsed->host();
  std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
  int port = parsed->port().value_or(scheme == "https" ? 443 : 80);
  return scheme + "://" + host + ":" + std::to_string(port);
}

// A bridge setting's entry as an address with its host as pages' origins carry it: a bare
// host means the service's usual https, a host in Unicode is written in its punycode form.
// No address when the entry names a user (a list of origins never does, and
// "https://a.test@b.test" would trust b.test) or its host is no name at all. Both are judged
// on the entry as normalised: IDNA maps "＠" and "﹫" to "@", and "／" to "/".
struct BridgeEntry {
  std::optional<std::string> address;
  std::string refusal;  // without an address: what the log says of the entry
};

BridgeEntry bridgeEntryWithAsciiHost(std::string entry) {
  if (entry.find("://") == std::string::npos) entry = "https://" + entry;
  const std::size_t hostStart = entry.find("://") + 3;
  const std::size_t hostEnd = std::min(entry.find_first_of(":/?#", hostStart), entry.size());
  const std::string host = entry.substr(hostStart, hostEnd - hostStart);
  // An ASCII host stays as written, the origin lower-cases it; the end found above would
  // cut a bracketed literal ("[::1]"), which is ASCII and never reaches IDNA.
  if (std::any_of(host.begin(), host.end(), [](unsigned char c) { return c >= 0x80; })) {
    auto ascii = fnd::asciiHostName(host);
    // A host that a mapped "／", "：", "？" or "＃" would end early is not the one written.
    if (!ascii || ascii->find_first_of(":/?#") != std::string::npos) return {std::nullopt, "is not a host name"};
    entry.replace(hostStart, hostEnd - hostStart, *ascii);
  }
  const std::size_t authorityEnd = std::min(entry.find_first_of("/?#", hostStart), entry.size());
  if (entry.find('@', hostStart) < authorityEnd) return {std::nullopt, "names a user, which an origin never has"};
  return {entry, {}};
}

}  // namespace

void QLCacheWebViewVC::viewDidLoad() {
  webpage::WebPageController::viewDidLoad();
  auto navigation = navigationController();
  if (navigation && !navigation->viewControllers().empty()) {
    navigationItem()->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(backButton()));
  }
  setTitle(titleStr_);
  setLoadingBarTintColor(gfx::Color::rgb(116, 184, 44));
  setNavigationButtonsHidden(true);
  setShowsURLWhileLoading(false);
  setShowsPageTitles(false);
  setCachePolicy(webview::CachePolicy::ReturnCacheDataElseLoad);
  isFinish_ = false;
  std::weak_ptr<QLCacheWebViewVC> weak = std::static_pointer_cast<QLCacheWebViewVC>(shared_from_this());
  setShouldStartLoadHandler([weak](const webview::WebRequest& request, webview::NavigationType type) {
    auto self = weak.lock();
    return self ? self->shouldStartLoadWithRequest(request, type) : false;
  });
}

void QLCacheWebViewVC::viewWillAppear(bool animated) {
  webpage::WebPageController::viewWillAppear(animated);
  if (loadsAgainAtEveryAppearance() || webView()->isPageGone()) reload();
}

const std::shared_ptr<SimButton>& QLCacheWebViewVC::backButton() {
  if (!backButton_) {
    std::weak_ptr<QLCacheWebViewVC> weak = std::static_pointer_cast<QLCacheWebViewVC>(shared_from_this());
    backButton_ = ql_navigationBackButton([weak] {
      if (auto self = weak.lock()) self->didClickBackButton();
    });
  }
  return backButton_;
}

void QLCacheWebViewVC::didClickBackButton() {
  auto navigation = navigationController();
  if (!navigation || navigation->viewControllers().size() < 2) {
    dismissViewController(true);
    return;
  }
  navigation->popViewController(true);
}

void QLCacheWebViewVC::doRefresh() { reload(); }

void QLCacheWebViewVC::webViewDidStartLoad(webview::WebView& view) {
  webpage::WebPageController::webViewDidStartLoad(view);
  navigationItem()->setRightBarButtonItem(nullptr);
}

void QLCacheWebViewVC::webViewDidFinishLoad(webview::WebView& view) {
  webpage::WebPageController::webViewDidFinishLoad(view);
  isFinish_ = true;
  auto item = navigationItem()->rightBarButtonItem();
  auto button = item ? std::dynamic_pointer_cast<ui::Button>(item->customView()) : nullptr;
  if (button && button->titleLabel()->text() == kRefreshText) navigationItem()->setRightBarButtonItem(nullptr);
}

void QLCacheWebViewVC::webViewDidFailLoad(webview::WebView& view, const fnd::Error& error) {
  webpage::WebPageController::webViewDidFailLoad(view, error);
  // A page that went with its web process is gone however well it had loaded: "刷新" is
  // then the parent's one way back to it.
  if ((isFinish_ && !view.isPageGone()) || navigationItem()->rightBarButtonItem()) return;
  std::weak_ptr<QLCacheWebViewVC> weak = std::static_pointer_cast<QLCacheWebViewVC>(shared_from_this());
  // The pages open under the app's white bar, where the kit's white title would not show.
  navigationItem()->setRightBarButtonItem(itemWithTextOnWhiteBar(kRefreshText, [weak] {
    if (auto self = weak.lock()) self->doRefresh();
  }));
}

std::vector<std::string> QLCacheWebViewVC::bridgeOrigins() {
  const auto& settings = fnd::Settings::shared();
  if (!settings.bridgeHosts.empty()) {
    // Read once for each text the setting takes, not with each bridge request, so that an
    // entry left out is logged once. Asked on the main thread only, as pages' requests are.
    static std::string readSetting;
    static std::vector<std::string> readOrigins;
    if (settings.bridgeHosts == readSetting) return readOrigins;
    readOrigins.clear();
    for (const auto& listed : fnd::split(settings.bridgeHosts, ",")) {
      const std::string written = fnd::trimmed(listed);
      const BridgeEntry entry = bridgeEntryWithAsciiHost(written);
      if (!entry.address) {
        fnd::log("web: the bridge host \"" + written + "\" " + entry.refusal + "; its pages are refused");
        continue;
      }
      if (auto origin = webOriginOf(*entry.address); !origin.empty()) readOrigins.push_back(origin);
    }
    readSetting = settings.bridgeHosts;
    return readOrigins;
  }
  std::vector<std::string> origins;
  for (const auto& url : {settings.serverURL, settings.bookMallURL}) {
    if (auto origin = webOriginOf(url); !origin.empty()) origins.push_back(origin);
  }
  return origins;
}

bool QLCacheWebViewVC::mayUseBridge(const webview::WebRequest& request) {
  if (webView()->isShowingHTMLString()) return false;
  auto origin = webOriginOf(request.requestingOrigin);
  if (origin.empty()) return false;
  auto origins = bridgeOrigins();
  return std::find(origins.begin(), origins.end(), origin) != origins.end();
}

bool QLCacheWebViewVC::shouldStartLoadWithRequest(const webview::WebRequest& request, webview::NavigationType) {
  if (request.url.rfind(kBridgePrefix, 0) == 0 && !mayUseBridge(request)) {
    fnd::log("web: a bridge request from a page the app does not trust was refused");
    return false;
  }
  return handlerRequest(request.url);
}

bool QLCacheWebViewVC::handlerRequest(const std::string& url) {
  auto request = QLBridgeRequest::read(url);
  if (!request) return true;
  if (request->droppedDeepBatch) fnd::log("web: a batch nested too deep was dropped");
  for (const auto& call : request->calls) dispatch(call.method, call.params);
  if (request->droppedCalls) fnd::log("web: a batch's calls beyond its bound were dropped");
  return false;
}

void QLCacheWebViewVC::dispatch(const std::string& method, const QLBridgeParams& params) {
  const fnd::Seconds now = fnd::Clock::current().now();
  while (!recentCalls_.empty() && recentCalls_.front() <= now - fnd::Seconds(1)) recentCalls_.pop_front();
  if (recentCalls_.size() >= static_cast<std::size_t>(kMaxCallsPerSecond)) {
    if (!std::exchange(droppingCalls_, true)) fnd::log("web: a page's calls beyond its bound a second were dropped");
    return;
  }
  droppingCalls_ = false;
  recentCalls_.push_back(now);
  if (!interceptCallMethod(method, params)) onCallMethod(method, params);
}

bool QLCacheWebViewVC::interceptCallMethod(const std::string&, const QLBridgeParams&) { return false; }

void QLCacheWebViewVC::onCallMethod(const std::string&, const QLBridgeParams&) {}

std::string QLCacheWebViewVC::getJsContent(const std::string& function, const std::vector<std::string>& params) {
  std::string script = function + "(";
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (i == 0) {
      script += "'" + formatHtml(params[i]) + "'";
    } else {
      script += ",\"" + formatHtml(params[i]) + "\"";
    }
  }
  return script + ");";
}

void QLCacheWebViewVC::runJs(const std::string& script) {
  jsContent_ = script;
  if (!script.empty() && isFinish_) webView()->stringByEvaluatingJavaScript(script);
}

std::string QLCacheWebViewVC::formatHtml(const std::string& text) {
  return fnd::replaceAll(fnd::replaceAll(text, "\n", ""), "\r", "");
}
