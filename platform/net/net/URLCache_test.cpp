/*
 * Checks which responses the two store paths keep and which of them cachedResponse counts as
 * fresh. The manual clock lets an hour pass instantly.
 */
#include "net/URLCache.h"

#include <gtest/gtest.h>

#include <string>

#include "fnd/Clock.h"
#include "fnd/StorageEpoch.h"

namespace net {
namespace {

using namespace std::chrono_literals;

// An empty cacheControl adds no Cache-Control header at all, which is the "no header" case below.
HttpResponse urlCacheReply(long status, const std::string& cacheControl, const std::string& body) {
  HttpResponse response;
  response.statusCode = status;
  response.url = "http://127.0.0.1/page";
  if (!cacheControl.empty()) response.headers.emplace_back("Cache-Control", cacheControl);
  response.body = body;
  return response;
}

TEST(URLCacheTest, PagesAreKeptWhateverTheirAgeUntilThePurge) {
  struct Case {
    const char* name;
    long status;
    const char* cacheControl;
    bool keptAsPage;
    bool freshAfterStoring;
  };
  // The no-cache row is kept as a page but is never fresh: maxAgeOf refuses no-cache, so the
  // page's expiry equals the store time.
  const Case cases[] = {
      {"no header", 200, "", true, false},
      {"max-age", 200, "max-age=60", true, true},
      {"no-cache", 200, "no-cache", true, false},
      {"no-store", 200, "no-store", false, false},
      {"not found", 404, "", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& clock = fnd::useManualClock();
    // Each case builds its own cache, so nothing stored in one case is seen by the next.
    URLCache cache;
    cache.storePageResponse("http://127.0.0.1/page", urlCacheReply(c.status, c.cacheControl, "<p>1</p>"),
                            *fnd::StorageEpoch::current());
    EXPECT_EQ(cache.cachedResponse("http://127.0.0.1/page").has_value(), c.freshAfterStoring);
    // After an hour even the max-age=60 entry is past its expiry, so every case expects no fresh
    // hit while the page lookup still depends only on whether the page was kept.
    clock.advance(3600s);
    auto kept = cache.cachedResponseIgnoringAge("http://127.0.0.1/page");
    ASSERT_EQ(kept.has_value(), c.keptAsPage);
    if (kept) EXPECT_EQ(kept->body, "<p>1</p>");
    EXPECT_FALSE(cache.cachedResponse("http://127.0.0.1/page").has_value());
    // The purge clears pages too, whatever their age.
    cache.removeAllCachedResponses();
    EXPECT_FALSE(cache.cachedResponseIgnoringAge("http://127.0.0.1/page").has_value());
  }
}

TEST(URLCacheTest, AnOrdinaryStoreStillNeedsMaxAge) {
  fnd::useManualClock();
  URLCache cache;
  // With no max-age, storeResponse keeps nothing, not even for the age-ignoring lookup.
  cache.storeResponse("http://127.0.0.1/a", urlCacheReply(200, "", "a"), *fnd::StorageEpoch::current());
  EXPECT_FALSE(cache.cachedResponseIgnoringAge("http://127.0.0.1/a").has_value());
  cache.storeResponse("http://127.0.0.1/b", urlCacheReply(200, "max-age=5", "b"), *fnd::StorageEpoch::current());
  EXPECT_EQ(cache.cachedResponseIgnoringAge("http://127.0.0.1/b")->body, "b");
}

}  // namespace
}  // namespace net
