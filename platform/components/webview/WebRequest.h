#pragma once
#include <string>

#include "fnd/Clock.h"

namespace webview {

// Where a page comes from: the network as HTTP says, or a kept copy when there is one.
enum class CachePolicy {
  UseProtocolCachePolicy,
  // The top-level document is answered from net's URL cache whatever its age; only a page
  // never kept (or purged since) goes to the network.
  ReturnCacheDataElseLoad,
};

// How a navigation came about, as the delegate is told.
enum class NavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

// A load as the web view and its delegate see it.
struct WebRequest {
  std::string url;
  // The page the navigation belongs to: the URL itself for a load of the top level, else
  // the page the view shows.
  std::string mainDocumentURL;
  // For a navigation the engine does not load itself (the bridge's schemes and other
  // refused ones): the origin ("scheme://host[:port]", as the engine serialises it) of the
  // page that asked, set only when the page holds no frame of another origin; with one, the
  // engine cannot say which frame asked, and this stays empty. Empty for every other load.
  std::string requestingOrigin;
  CachePolicy cachePolicy = CachePolicy::UseProtocolCachePolicy;
  // 0 or less means 60 s.
  fnd::Seconds timeout{60};
};

}  // namespace webview
