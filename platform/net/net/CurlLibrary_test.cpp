#include "net/CurlLibrary.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "net/CookieStore.h"

namespace net {
namespace {

// A fresh process (the death test's own), so no earlier test has opened the library.
TEST(CurlLibraryDeathTest, OpensOnlyWhenTheNetworkIsFirstUsed) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        bool atStart = dlopen(QUILLOR_CURL_SONAME, RTLD_NOW | RTLD_NOLOAD) != nullptr;
        bool noCookies = CookieStore::shared().cookies().empty();
        bool afterUse = dlopen(QUILLOR_CURL_SONAME, RTLD_NOW | RTLD_NOLOAD) != nullptr;
        std::fprintf(stderr, "at start %d, no cookies %d, after use %d\n", atStart, noCookies, afterUse);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "at start 0, no cookies 1, after use 1");
}

}  // namespace
}  // namespace net
