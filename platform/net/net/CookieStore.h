#pragma once
#include <string>
#include <vector>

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
// later requests of every HTTP client. Safe to use from any thread.
class CookieStore {
 public:
  static CookieStore& shared();

  std::vector<Cookie> cookies() const;
  void setCookie(const Cookie& cookie);
  void deleteAllCookies();

  // The libcurl share handle that carries the cookies (a CURLSH*), for the transport.
  void* curlShare() const { return share_; }

 private:
  CookieStore();
  CookieStore(const CookieStore&) = delete;
  CookieStore& operator=(const CookieStore&) = delete;

  void* share_;
};

}  // namespace net
