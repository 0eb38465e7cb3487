#include "features/web/QLBaseWebViewVC.h"

#include "fnd/Log.h"
#include "ui/Application.h"

// Sends a bridge call to its handler by method name and ignores any other name; playVideo does
// nothing here until a subclass overrides it.
void QLBaseWebViewVC::onCallMethod(const std::string& method, const QLBridgeParams& params) {
  if (method == "openBrowser") {
    openOutsideUrlWithParams(params);
  } else if (method == "playVideo") {
    playVideoWithParams(params);
  }
}

void QLBaseWebViewVC::openOutsideUrlWithParams(const QLBridgeParams& params) {
  // Missing parameters or a missing or empty "url" return silently; only a non-empty url reaches
  // the web-page check, and a refusal there is logged.
  if (!params || params->find("url") == params->end() || params->at("url").empty()) return;
  auto url = QLBridgeRequest::webPageToOpen(params);
  if (!url) {
    fnd::log("web: a page asked to open an address that is not a web page; refused");
    return;
  }
  ui::Application::shared().openURL(*url);
}

void QLBaseWebViewVC::playVideoWithParams(const QLBridgeParams&) {}
