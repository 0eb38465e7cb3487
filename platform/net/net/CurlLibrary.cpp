/*
 * Loads libcurl at run time and resolves each function the network code uses into a CurlLibrary
 * table. curl() builds the table once through a function-local static, whose initialisation C++
 * makes thread-safe. The first caller, on whichever thread, pays for loading and global
 * initialisation, and later callers get the same table. Any failure logs its reason and aborts.
 */
#include "net/CurlLibrary.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include "fnd/Log.h"

namespace net {
namespace {

// Aborting instead of returning means a table from open() has every entry set, so callers need no
// checks.
[[noreturn]] void stopWith(const std::string& reason) {
  fnd::log("cannot use libcurl: " + reason);
  std::abort();
}

template <typename Function>
void resolve(void* library, const char* name, Function& function) {
  // dlsym yields a void*; the cast gives it the exact pointer type of the table entry, so calls
  // through the table are type-checked.
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (!function) stopWith(std::string(QUILLOR_CURL_SONAME) + " has no " + name);
}

CurlLibrary open() {
  // Local: the TLS and other libraries it brings stay out of later symbol look-ups.
  void* library = dlopen(QUILLOR_CURL_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* reason = dlerror();
    // dlerror may return null; the library name then stands as the reason.
    stopWith(reason ? reason : QUILLOR_CURL_SONAME);
  }
  CurlLibrary opened{};
  resolve(library, "curl_easy_init", opened.easyInit);
  resolve(library, "curl_easy_cleanup", opened.easyCleanup);
  resolve(library, "curl_easy_setopt", opened.easySetopt);
  resolve(library, "curl_easy_getinfo", opened.easyGetinfo);
  resolve(library, "curl_easy_strerror", opened.easyStrerror);
  resolve(library, "curl_multi_init", opened.multiInit);
  resolve(library, "curl_multi_add_handle", opened.multiAddHandle);
  resolve(library, "curl_multi_remove_handle", opened.multiRemoveHandle);
  resolve(library, "curl_multi_perform", opened.multiPerform);
  resolve(library, "curl_multi_info_read", opened.multiInfoRead);
  resolve(library, "curl_multi_poll", opened.multiPoll);
  resolve(library, "curl_multi_wakeup", opened.multiWakeup);
  resolve(library, "curl_share_init", opened.shareInit);
  resolve(library, "curl_share_setopt", opened.shareSetopt);
  resolve(library, "curl_slist_append", opened.slistAppend);
  resolve(library, "curl_slist_free_all", opened.slistFreeAll);
  // Resolved but not stored in the table: it is called once here and is not needed again.
  decltype(&curl_global_init) globalInit = nullptr;
  resolve(library, "curl_global_init", globalInit);
  // Once, before any handle exists; never cleaned up, as handles live to the process's end.
  if (CURLcode code = globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
    stopWith("global initialisation failed with code " + std::to_string(code));
  }
  return opened;
}

}  // namespace

const CurlLibrary& curl() {
  static const CurlLibrary library = open();
  return library;
}

}  // namespace net
