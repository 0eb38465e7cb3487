#pragma once
#include <curl/curl.h>

namespace net {

// libcurl, opened the first time the process moves a request or touches its cookies. Its
// own libraries (TLS, Kerberos, LDAP, SSH, IDN...) are two dozen, each with its start-up
// work; a run that never goes on the network (a help text, a screenshot of the first
// screen) should not pay for them. Linked, they would be loaded before main.
struct CurlLibrary {
  decltype(&curl_easy_init) easyInit;
  decltype(&curl_easy_cleanup) easyCleanup;
  decltype(&curl_easy_setopt) easySetopt;
  decltype(&curl_easy_getinfo) easyGetinfo;
  decltype(&curl_easy_strerror) easyStrerror;
  decltype(&curl_multi_init) multiInit;
  decltype(&curl_multi_add_handle) multiAddHandle;
  decltype(&curl_multi_remove_handle) multiRemoveHandle;
  decltype(&curl_multi_perform) multiPerform;
  decltype(&curl_multi_info_read) multiInfoRead;
  decltype(&curl_multi_poll) multiPoll;
  decltype(&curl_multi_wakeup) multiWakeup;
  decltype(&curl_share_init) shareInit;
  decltype(&curl_share_setopt) shareSetopt;
  decltype(&curl_slist_append) slistAppend;
  decltype(&curl_slist_free_all) slistFreeAll;
};

// The library, opened and globally initialised on the first call from any thread. A missing
// library or function stops the process with the reason, as the missing library would have
// stopped it at its start had it been linked.
const CurlLibrary& curl();

}  // namespace net
