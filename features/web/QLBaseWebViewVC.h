#pragma once
#include "features/web/QLCacheWebViewVC.h"

// A web page of the app that answers the pages' calls by name: "openBrowser" opens an
// outside address, "playVideo" is for the pages that play videos.
class QLBaseWebViewVC : public QLCacheWebViewVC {
 public:
  using QLCacheWebViewVC::QLCacheWebViewVC;

  void onCallMethod(const std::string& method, const QLBridgeParams& params) override;
  // Opens the unescaped "url" outside the app; only http and https addresses with a host, so
  // a page cannot start other apps or the app's own links.
  void openOutsideUrlWithParams(const QLBridgeParams& params);
  virtual void playVideoWithParams(const QLBridgeParams& params);
};
