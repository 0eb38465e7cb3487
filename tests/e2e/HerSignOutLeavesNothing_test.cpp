// What a sign-out removes is removed whole, and nothing of a cut write stays in the home: her
// class photos still being written to a slow disk when she signs out, and a sign-in whose
// store writes the end of the app cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/net/SimRequest.h"
#include "core/services/QLUserService.h"
#include "fnd-testing/SlowDisk.h"
#include "fnd/DispatchQueue.h"
#include "fnd/SecureStore.h"
#include "fnd/UserDefaults.h"
#include "tests/e2e/NextParentApp.h"
#include "webimage/ImageCache.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class HerSignOutLeavesNothingTest : public qltest::NextParentApp {
 protected:
  void signOutThroughSettings() {
    ASSERT_EQ(run("tap \"我的\"\nadvance 1s\ntap \"设置\"\nadvance 1s\ntap \"退出当前的账号\"\nadvance 1s\n"
                  "expect \"确认要退出吗？\"\ntap \"确认\"\nwait 30s for \"免费注册\"\nadvance 1s\n"),
              "");
  }

  // Until the app's writes in the background are done: pictures, replies, sweeps, and the
  // logout's answer (the server answers once its own write has landed).
  void waitForTheWritesInFlight() {
    ASSERT_TRUE(waitWithTheClock([] { return !fnd::SecureStore::shared().get(kQLOwedLogoutsSecureKey); }));
    ASSERT_TRUE(webimage::ImageCache::shared().waitForDiskWrites(30s));
    ASSERT_TRUE(SimRequest::waitForReplyWrites(30s));
    ASSERT_TRUE(fnd::globalQueue().waitUntilIdle(30s));
  }

  // The names of the files under `folder`, at any depth, relative to it.
  static std::set<std::string> filesUnder(const fs::path& folder) {
    std::set<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->is_regular_file()) files.insert(it->path().lexically_relative(folder).string());
    }
    return files;
  }

  // The temp files of writes ("<name>.tmp-" and six letters or digits) under `folder`.
  static std::vector<std::string> tempFilesUnder(const fs::path& folder) {
    std::vector<std::string> temps;
    for (const auto& file : filesUnder(folder)) {
      const auto mark = file.rfind(".tmp-");
      if (mark != std::string::npos && file.size() == mark + 11 &&
          std::all_of(file.begin() + static_cast<std::ptrdiff_t>(mark) + 5, file.end(),
                      [](unsigned char c) { return std::isalnum(c); })) {
        temps.push_back(file);
      }
    }
    return temps;
  }
};

// 李静's class photos are still being written, on a disk that takes long over each, when she
// signs out, over the pictures of her earlier days and the cut writes of some: none of them is
// in the picture cache after her sign-out, nor after 张伟's sign-in.
TEST_F(HerSignOutLeavesNothingTest, HerPicturesWrittenOnASlowDiskAreGoneAfterHerSignOutAndHisSignIn) {
  ASSERT_NO_FATAL_FAILURE(startApp());
  ASSERT_TRUE(configurationArrived());
  auto& pictures = webimage::ImageCache::shared();
  const fs::path cache = pictures.directory();
  // Her earlier days' pictures, and the writes of them an end of the app cut: the sign-out's
  // purge deletes the ones while its sweep takes the others.
  fs::create_directories(cache);
  for (int i = 0; i < 1000; ++i) {
    const fs::path picture = pictures.defaultCachePathForKey("http://127.0.0.1/earlier/" + std::to_string(i) + ".jpg");
    std::ofstream(picture) << "hers";
    if (i % 4 == 0) std::ofstream(picture.string() + ".tmp-Cut" + std::to_string(100 + i / 4)) << "half of hers";
  }
  std::set<std::string> hers;
  {
    qltest::SlowDisk disk(cache, 100ms);
    ASSERT_EQ(run("tap \"动态\"\nadvance 1s\n"), "");
    ASSERT_TRUE(waitWithTheClock([&] { return disk.begun().size() >= 2; })) << "her photos being written";
    hers = filesUnder(cache);
    for (const auto& file : disk.begun()) hers.insert(file.lexically_relative(cache).string());
    ASSERT_NO_FATAL_FAILURE(signOutThroughSettings());
    ASSERT_NO_FATAL_FAILURE(waitForTheWritesInFlight());
  }
  const auto afterHerSignOut = filesUnder(cache);
  EXPECT_EQ(afterHerSignOut.size(), 0u) << "of " << hers.size() << " of hers, as "
                                        << (afterHerSignOut.empty() ? "" : *afterHerSignOut.begin());
  for (const auto& entry : fs::directory_iterator(cache.parent_path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(cache.filename().string() + "."))
        << entry.path() << " left beside the cache";
  }

  ASSERT_NO_FATAL_FAILURE(signInFromTheStartScreen("13712345678"));
  ASSERT_EQ(run("tap \"动态\"\nadvance 1s\ntap \"我的\"\nadvance 1s\n"), "");
  ASSERT_TRUE(pictures.waitForDiskWrites(30s));
  std::vector<std::string> left;
  for (const auto& file : filesUnder(cache)) {
    if (hers.count(file)) left.push_back(file);
  }
  EXPECT_EQ(left.size(), 0u) << "of hers, as " << (left.empty() ? "" : left.front());
}

// The app ended in the middle of her sign-in's writes: the secure store's temp file holds her
// token, the preferences' her user, the demo server's every account's token. The next start
// takes them; 张伟 signs in and out, and no temp file is left anywhere in the home.
TEST_F(HerSignOutLeavesNothingTest, ASignInCutInItsStoreWritesLeavesNoTempFileOnceTheNextParentHasComeAndGone) {
  const fs::path cut[] = {
      home() / "Library" / "secure-store.json.tmp-Q1w2E3",
      home() / "Library" / "Preferences" / "com.orvane.quillor.parent.json.tmp-R4t5Y6",
      home() / "DemoServer" / "state.json.tmp-U7i8O9",
  };
  for (const auto& file : cut) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << R"({"com.orvane.user.token":"demo-li-jing-token")";
  }
  ASSERT_NO_FATAL_FAILURE(startApp({}, Parent::Nobody));
  ASSERT_TRUE(fnd::globalQueue().waitUntilIdle(30s));
  for (const auto& file : cut) EXPECT_FALSE(fs::exists(file)) << file << " outlived the start";

  ASSERT_EQ(run("advance 1s\nwait 10s for \"登录\"\n"), "");
  ASSERT_NO_FATAL_FAILURE(signInFromTheStartScreen("13712345678"));
  ASSERT_NO_FATAL_FAILURE(signOutThroughSettings());
  ASSERT_NO_FATAL_FAILURE(waitForTheWritesInFlight());
  // And the server's: a save under way has its temp file until it lands.
  session_->demoServer()->stop();
  EXPECT_EQ(tempFilesUnder(home()), std::vector<std::string>{});
}

}  // namespace
