#include "features/web/QLBaseWebViewVC.h"

#include "fnd/Log.h"
#include "fnd/Url.h"
#include "ui/Application.h"

void QLBaseWebViewVC::onCallMethod(const std::string& method, const QLBridgeParams& params) {
  if (method == "openBrowser") {
    openOutsideUrlWithParams(params);
  } else if (method == "playVideo") {
    playVideoWithParams(params);
  }
}

void QLBaseWebViewVC::openOutsideUrlWithParams(const QLBridgeParams& params) {
  std::string escaped;
  if (params) {
    if (auto it = params->find("url"); it != params->end()) escaped = it->second;
  }
  if (escaped.empty()) return;
  auto text = fnd::percentDecode(escaped);
  auto url = text ? fnd::Url::parse(*text) : std::nullopt;
  // An address without a host ("https:x") opens nothing a parent could want.
  if (!url || (url->scheme() != "http" && url->scheme() != "https") || url->host().empty()) {
    fnd::log("web: a page asked to open an address that is not a web page; refused");
    return;
  }
  ui::Application::shared().openURL(url->absoluteString());
}

void QLBaseWebViewVC::playVideoWithParams(const QLBridgeParams&) {}
