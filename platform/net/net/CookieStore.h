#pragma once
#include <mutex>
#include <string>
#include <vector>

namespace fnd {
class StorageEpoch;
}  // namespace fnd

namespace net {

// A cookie as the store keeps it.
struct Cookie {
  std::string domain;
  // The cookie also goes to subdomains of `domain`.
  bool includeSubdomains = false;
  std::string path = "/";
  bool secure = false;
  bool httpOnly = false;
  // Seconds since 1970; 0 for a session cookie.
  long long expires = 0;
  std::string name;
  std::string value;
};

// The process's cookie storage: cookies that servers set are kept here and sent back with
// later requests of every HTTP client. A transfer works on a copy of the jar and hands back
// what its answers changed when it ends; the changes are kept only while the storage epoch it
// began in lasts (fnd::StorageEpoch), so an answer that comes after the purge that ended its
// epoch sets no cookie. Safe to use from any thread.
class CookieStore {
 public:
  static CookieStore& shared();

  std::vector<Cookie> cookies() const;
  void setCookie(const Cookie& cookie);
  void deleteAllCookies();

  // The jar in the cookie engine's lines, for a transfer to start from.
  std::vector<std::string> cookieLines() const;
  // Keeps what a transfer's jar changed from `before` to `after` (cookies set or replaced, and
  // those gone), unless `fetchedIn` has ended.
  void keepChanges(const std::vector<std::string>& before, const std::vector<std::string>& after,
                   const fnd::StorageEpoch& fetchedIn);

 private:
  CookieStore();
  CookieStore(const CookieStore&) = delete;
  CookieStore& operator=(const CookieStore&) = delete;

  void addLine(const std::string& line);

  void* share_;
  // Held while the jar is written: an epoch ends before its purge, so a transfer's changes
  // either come before the purge (and go with it) or see the end.
  mutable std::mutex keepMutex_;
};

}  // namespace net
