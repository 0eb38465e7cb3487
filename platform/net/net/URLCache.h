#pragma once
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "net/HttpResponse.h"

namespace fnd {
class StorageEpoch;
}  // namespace fnd

namespace net {

// The process's cache of GET responses that the server marks cacheable ("Cache-Control:
// max-age=N", without no-store or no-cache), kept in memory while fresh. Times come from
// fnd::Clock. Safe to use from any thread.
class URLCache {
 public:
  static URLCache& shared();
  explicit URLCache(std::size_t capacityBytes = 4 * 1024 * 1024);

  // The stored response of `url` while it is fresh.
  std::optional<HttpResponse> cachedResponse(const std::string& url) const;
  // Keeps a successful response when its headers allow; responses over a quarter of the
  // capacity are not kept. Oldest entries go first when full. A response fetched in an epoch
  // that has ended is not kept (fnd::StorageEpoch): the purge that followed its end must stay
  // whole.
  void storeResponse(const std::string& url, const HttpResponse& response,
                     const fnd::StorageEpoch& fetchedIn);

  // Pages shown cache-first are kept until the purge, fresh or not: the stored response of
  // `url` whatever its age.
  std::optional<HttpResponse> cachedResponseIgnoringAge(const std::string& url) const;
  // Keeps a successful page response even without "max-age" (never with "no-store"); it is
  // fresh for cachedResponse() only as long as its own "max-age" says.
  void storePageResponse(const std::string& url, const HttpResponse& response,
                         const fnd::StorageEpoch& fetchedIn);
  void removeAllCachedResponses();

  std::size_t count() const;
  std::size_t currentBytes() const;

 private:
  struct Entry {
    HttpResponse response;
    double expiresAt;
  };
  void removeLocked(const std::string& url);
  void insert(const std::string& url, const HttpResponse& response, double expiresAt,
              const fnd::StorageEpoch& fetchedIn);

  mutable std::mutex mutex_;
  std::size_t capacity_;
  std::size_t bytes_ = 0;
  std::map<std::string, Entry> entries_;
  std::deque<std::string> order_;
};

}  // namespace net
