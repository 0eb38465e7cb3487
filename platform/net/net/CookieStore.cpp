#include "net/CookieStore.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "fnd/StorageEpoch.h"
#include "net/CurlLibrary.h"

namespace net {
namespace {

std::array<std::mutex, CURL_LOCK_DATA_LAST>& shareLocks() {
  static std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;
  return locks;
}

void lockShare(CURL*, curl_lock_data data, curl_lock_access, void*) { shareLocks()[data].lock(); }
void unlockShare(CURL*, curl_lock_data data, void*) { shareLocks()[data].unlock(); }

// A throw-away handle on the share, through which the cookie engine is read and written.
struct ShareHandle {
  explicit ShareHandle(void* share) : easy(curl().easyInit()) {
    curl().easySetopt(easy, CURLOPT_SHARE, static_cast<CURLSH*>(share));
    curl().easySetopt(easy, CURLOPT_COOKIEFILE, "");
  }
  ~ShareHandle() { curl().easyCleanup(easy); }
  CURL* easy;
};

// One line of the cookie engine's Netscape format.
bool parseCookieLine(const std::string& line, Cookie& cookie) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) fields.push_back(field);
  if (fields.size() < 6) return false;
  if (fields.size() == 6) fields.emplace_back();
  static const std::string httpOnlyPrefix = "#HttpOnly_";
  cookie.domain = fields[0];
  if (cookie.domain.rfind(httpOnlyPrefix, 0) == 0) {
    cookie.httpOnly = true;
    cookie.domain.erase(0, httpOnlyPrefix.size());
  }
  cookie.includeSubdomains = fields[1] == "TRUE";
  cookie.path = fields[2];
  cookie.secure = fields[3] == "TRUE";
  cookie.expires = std::stoll(fields[4]);
  cookie.name = fields[5];
  cookie.value = fields[6];
  return true;
}

// The cookie as one line of that format.
std::string lineOf(const Cookie& cookie) {
  // Fields may not hold tabs or line breaks: they would forge further fields or lines.
  auto clean = [](std::string s) {
    for (char& c : s) {
      if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return s;
  };
  return (cookie.httpOnly ? "#HttpOnly_" : "") + clean(cookie.domain) + "\t" +
         (cookie.includeSubdomains ? "TRUE" : "FALSE") + "\t" + clean(cookie.path) + "\t" +
         (cookie.secure ? "TRUE" : "FALSE") + "\t" + std::to_string(cookie.expires) + "\t" +
         clean(cookie.name) + "\t" + clean(cookie.value);
}

}  // namespace

CookieStore::CookieStore() {
  CURLSH* share = curl().shareInit();
  curl().shareSetopt(share, CURLSHOPT_LOCKFUNC, lockShare);
  curl().shareSetopt(share, CURLSHOPT_UNLOCKFUNC, unlockShare);
  curl().shareSetopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  share_ = share;
}

CookieStore& CookieStore::shared() {
  static CookieStore* store = new CookieStore();  // never destroyed: the transport thread uses it
  return *store;
}

std::vector<Cookie> CookieStore::cookies() const {
  ShareHandle handle(share_);
  curl_slist* list = nullptr;
  std::vector<Cookie> result;
  if (curl().easyGetinfo(handle.easy, CURLINFO_COOKIELIST, &list) != CURLE_OK) return result;
  for (curl_slist* item = list; item; item = item->next) {
    Cookie cookie;
    if (parseCookieLine(item->data, cookie)) result.push_back(std::move(cookie));
  }
  curl().slistFreeAll(list);
  return result;
}

std::vector<std::string> CookieStore::cookieLines() const {
  ShareHandle handle(share_);
  curl_slist* list = nullptr;
  std::vector<std::string> lines;
  if (curl().easyGetinfo(handle.easy, CURLINFO_COOKIELIST, &list) != CURLE_OK) return lines;
  for (curl_slist* item = list; item; item = item->next) lines.emplace_back(item->data);
  curl().slistFreeAll(list);
  return lines;
}

void CookieStore::keepChanges(const std::vector<std::string>& before, const std::vector<std::string>& after,
                              const fnd::StorageEpoch& fetchedIn) {
  if (before == after) return;
  auto keyOf = [](const std::string& line) {
    Cookie cookie;
    if (!parseCookieLine(line, cookie)) return std::string();
    return cookie.domain + '\t' + cookie.path + '\t' + cookie.name;
  };
  std::lock_guard lock(keepMutex_);
  if (fetchedIn.hasEnded()) return;
  // The jar by cookie, with the transfer's changes over it: what it set or replaced, and
  // without what its answers expired. The engine removes no single cookie, so the jar is
  // written anew.
  std::map<std::string, std::string> jar;
  for (auto& line : cookieLines()) jar[keyOf(line)] = line;
  // The engine lists a cookie its server expired with that expiry; it is gone all the same.
  const long long now = static_cast<long long>(std::time(nullptr));
  std::set<std::string> kept;
  for (const auto& line : after) {
    Cookie cookie;
    if (!parseCookieLine(line, cookie) || (cookie.expires != 0 && cookie.expires <= now)) continue;
    kept.insert(keyOf(line));
    if (std::find(before.begin(), before.end(), line) == before.end()) jar[keyOf(line)] = line;
  }
  for (const auto& line : before) {
    if (!kept.contains(keyOf(line))) jar.erase(keyOf(line));
  }
  addLine("ALL");
  for (const auto& [key, line] : jar) addLine(line);
}

void CookieStore::addLine(const std::string& line) {
  ShareHandle handle(share_);
  curl().easySetopt(handle.easy, CURLOPT_COOKIELIST, line.c_str());
}

void CookieStore::setCookie(const Cookie& cookie) {
  std::lock_guard lock(keepMutex_);
  addLine(lineOf(cookie));
}

void CookieStore::deleteAllCookies() {
  std::lock_guard lock(keepMutex_);
  addLine("ALL");
}

}  // namespace net
