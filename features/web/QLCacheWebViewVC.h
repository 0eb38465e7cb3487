#pragma once
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/util/QLNamedScreen.h"
#include "features/web/QLBridgeRequest.h"
#include "fnd/Clock.h"
#include "webpage/WebPageController.h"

class SimButton;

// The base of the app's web pages: the app's back item, a "刷新" item after a failed first
// load or the end of the page's web process, pages shown from the cache when kept, and the bridge through which a page asks the
// app to act by requesting "hybird://method/NAME?k=v&..." and the app calls the page's
// functions by script.
//
// The bridge answers only a page the app trusts: the page that asks is http(s) of an origin
// (scheme, host and port) of the bridge setting and did not come from a string, and no
// frame of another origin is in it (the engine cannot say which frame asked). Any other
// bridge request is refused and does nothing, so a page reached by a link, or a frame
// inside a trusted page, cannot drive the app. A page makes at most
// QLBridgeRequest::kMaxCallsPerBatch calls in one batch and kMaxCallsPerSecond in any second of the app's clock; the rest
// are dropped.
class QLCacheWebViewVC : public webpage::WebPageController, public QLNamedScreen {
 public:
  using webpage::WebPageController::WebPageController;

  static constexpr const char* kBridgePrefix = QLBridgeRequest::kPrefix;
  static constexpr int kMaxCallsPerSecond = 20;

  const std::string& titleStr() const { return titleStr_; }
  void setTitleStr(std::string title) { titleStr_ = std::move(title); }
  const std::string& jsContent() const { return jsContent_; }
  bool isFinish() const { return isFinish_; }

  void viewDidLoad() override;
  // A page that is gone (with the sign-in it was shown under, whose screen stays for her
  // return, or with its web process) loads again as its screen appears; so does every page of
  // a screen that loads again at every appearance.
  void viewWillAppear(bool animated) override;
  const std::shared_ptr<SimButton>& backButton();
  void didClickBackButton();
  void doRefresh();

  void webViewDidStartLoad(webview::WebView& view) override;
  void webViewDidFinishLoad(webview::WebView& view) override;
  void webViewDidFailLoad(webview::WebView& view, const fnd::Error& error) override;

  bool shouldStartLoadWithRequest(const webview::WebRequest& request, webview::NavigationType type);
  // True: load `url`; false: it was a bridge request, handled here and not loaded.
  bool handlerRequest(const std::string& url);
  // Lets a subclass take a call before onCallMethod; this class takes none.
  virtual bool interceptCallMethod(const std::string& method, const QLBridgeParams& params);
  virtual void onCallMethod(const std::string& method, const QLBridgeParams& params);

  // "name('p1',\"p2\",...);" with each parameter's line breaks removed; "name();" without.
  static std::string getJsContent(const std::string& function, const std::vector<std::string>& params);
  // Keeps the script; runs it in the page once a page has finished loading.
  void runJs(const std::string& script);
  static std::string formatHtml(const std::string& text);

  // The origins ("scheme://host:port", port always written) whose pages may use the bridge:
  // the setting's, else those of the server's and the book mall's addresses. The setting's
  // entries are read without the white space around them and a host in Unicode in its
  // punycode form, as the engine reports a page's origin; an entry whose host is no name, or
  // that names a user ("https://a.test@b.test"), is left out, so a mistyped setting trusts
  // nothing more. The setting is read anew only when its text changes, and each entry left
  // out is logged then, once.
  static std::vector<std::string> bridgeOrigins();

  std::string className() const override { return "QLCacheWebViewVC"; }

 protected:
  virtual bool loadsAgainAtEveryAppearance() const { return false; }

 private:
  // Calls the method unless the page is over its bound a second.
  void dispatch(const std::string& method, const QLBridgeParams& params);
  bool mayUseBridge(const webview::WebRequest& request);

  std::string titleStr_;
  std::string jsContent_;
  bool isFinish_ = false;
  std::shared_ptr<SimButton> backButton_;
  // When the calls of the last second were made, oldest first.
  std::deque<fnd::Seconds> recentCalls_;
  bool droppingCalls_ = false;
};
