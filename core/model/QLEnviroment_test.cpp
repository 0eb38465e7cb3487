/*
 * Tests of the environment singleton: the common request parameters built from a bundle's
 * Info.json, an optional DefaultAppInfo.json, the screen and device values and the signed-in user;
 * the one-time read of the app's information; what the sign-out notification empties (cookies, URL
 * and reply caches, pictures, temp files of cut writes); the web session ended at sign-out and at
 * sign-in; and the kept push token. Each test sets its bundle, home and device in SetUp before it
 * first touches the singleton, because the singleton reads these values once.
 */
#include "core/model/QLEnviroment.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/model/QLUser.h"
#include "core/net/QLCommonRequest.h"
#include "core/services/QLUploadTokenFiles.h"
#include "core/services/QLUserService.h"
#include "fnd-testing/TemporaryFolder.h"
#include "fnd-testing/WriteCutShort.h"
#include "fnd/Bundle.h"
#include "fnd/DispatchQueue.h"
#include "fnd/Paths.h"
#include "fnd/NotificationCenter.h"
#include "fnd/SystemNotifications.h"
#include "gfx/Color.h"
#include "gfx/Image.h"
#include "net/CookieStore.h"
#include "fnd/RunLoop.h"
#include "fnd/SecureStore.h"
#include "fnd/UserDefaults.h"
#include "fnd/StorageEpoch.h"
#include "net/HttpResponse.h"
#include "net/LocalTestServer.h"
#include "net/URLCache.h"
#include "tests/support/SignedInUser.h"
#include "ui/Device.h"
#include "ui/ImagePickerController.h"
#include "ui/SavedPhotosAlbum.h"
#include "ui/Screen.h"
#include "webview/WebView.h"
#include "webview/WebViewDelegate.h"
#include "webimage/ImageCache.h"

namespace {

// The environment is configured once a process (the app's information, the device, the push
// token): each test begins a process of its own.
class QLEnviromentFreshProcessTest : public ::testing::Test {
 protected:
  // Info.json and the home go into a fresh temporary folder, and the screen and device values are
  // set, before the test first reaches QLEnviroment::enviroment(), because start-up reads them
  // only once.
  void SetUp() override {
    std::ofstream(dir_ / "Info.json") << R"({"CFBundleShortVersionString": "2.3.0",
        "CFBundleVersion": "2301", "CFBundleIdentifier": "com.orvane.quillor.parent",
        "CFBundleDisplayName": "Quillor家长"})";
    // Start-up reads Info.json and DefaultAppInfo.json from this folder, so a file written into
    // it, as writeDefaultAppInfo does, counts only if it comes before start-up.
    fnd::Bundle::main().setResourcesDir(dir_.path().string());
    fnd::Paths::setHome(dir_ / "home");
    ui::Screen::main().setSystemVersion("9.3");
    ui::Device::current().setHardwareMachine("iPhone7,2");
    ui::Device::current().setAdvertisingIdentifier("6D92078A-8246-4BA4-AE5B-76104861E7DC");
  }
  // Only tests that expect "platform" and "channel" call this; a start-up without this file leaves
  // both keys out.
  void writeDefaultAppInfo() {
    std::ofstream(dir_ / "DefaultAppInfo.json") << R"({"platform": "ios", "channel": "AppStore"})";
  }
  qltest::TemporaryFolder dir_;
};

// The parameters with DefaultAppInfo and nobody signed in: "version" is "2.3.0" with its dots
// removed, "appVersion" and "buildVersion" come from Info.json, and "deviceId" and "deviceVersion"
// are the advertising identifier and system version set in SetUp.
fnd::Json expectedParameters() {
  return {{"source", "rAZIDIzidiv"},
          {"version", "230"},
          {"appVersion", "2.3.0"},
          {"buildVersion", "2301"},
          {"platform", "ios"},
          {"appName", "DODorudo"},
          {"packageName", "com.orvane.quillor.parent"},
          {"channel", "AppStore"},
          {"deviceId", "6D92078A-8246-4BA4-AE5B-76104861E7DC"},
          {"deviceVersion", "9.3"},
          {"deviceType", "iPhone 6"}};
}

// One device per process: the device's name is worked out once.
class QLEnviromentDeviceFreshProcessTest
    : public QLEnviromentFreshProcessTest,
      public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

// This hardware code replaces SetUp's, and start-up comes after it, so the device type names this
// code.
TEST_P(QLEnviromentDeviceFreshProcessTest, DeviceTypeNamesTheHardware) {
  ui::Device::current().setHardwareMachine(GetParam().first);
  auto& environment = QLEnviroment::enviroment();
  environment.doStartUpConfigurationIfNeed();
  EXPECT_EQ(environment.commonParameter()["deviceType"], GetParam().second);
}

// The codes the simulator gives its smallest phone and its pad.
INSTANTIATE_TEST_SUITE_P(Hardware, QLEnviromentDeviceFreshProcessTest,
                         ::testing::Values(std::pair{"iPhone4,1", "iPhone 4s"},
                                           std::pair{"iPad4,1", "iPad Air (WiFi)"}),
                         [](const auto& info) { return info.index == 0 ? "iPhone4" : "iPad"; });

// With nobody signed in there is no "token" key at all, not even an empty one.
TEST_F(QLEnviromentFreshProcessTest, CommonParametersWithoutASignedInUser) {
  writeDefaultAppInfo();
  auto& environment = QLEnviroment::enviroment();
  environment.doStartUpConfigurationIfNeed();
  EXPECT_EQ(environment.commonParameter(), expectedParameters());
}

TEST_F(QLEnviromentFreshProcessTest, CommonParametersCarryTheSignedInUsersToken) {
  writeDefaultAppInfo();
  auto& environment = QLEnviroment::enviroment();
  environment.doStartUpConfigurationIfNeed();
  // A non-empty token is sent as it stands; an empty one is left out, as if nobody were signed in.
  struct Case {
    std::string token;
    bool sent;
  } cases[] = {{"c0ffee", true}, {"", false}};
  for (const auto& c : cases) {
    // Each SignedInUser lasts one pass, and the check after the loop expects no token once the
    // last one has gone.
    qltest::SignedInUser signedIn(c.token);
    auto expected = expectedParameters();
    if (c.sent) expected["token"] = c.token;
    EXPECT_EQ(environment.commonParameter(), expected) << c.token;
  }
  EXPECT_EQ(environment.commonParameter(), expectedParameters());
}

// Only the two keys drawn from DefaultAppInfo go; every other parameter stays.
TEST_F(QLEnviromentFreshProcessTest, WithoutDefaultAppInfoPlatformAndChannelAreLeftOut) {
  auto& environment = QLEnviroment::enviroment();
  environment.doStartUpConfigurationIfNeed();
  auto expected = expectedParameters();
  expected.erase("platform");
  expected.erase("channel");
  EXPECT_EQ(environment.commonParameter(), expected);
}

TEST_F(QLEnviromentFreshProcessTest, WithoutAnAdvertisingIdentifierTheDeviceIdIsEmpty) {
  // Without an advertising identifier the "deviceId" key stays, holding an empty text.
  ui::Device::current().setAdvertisingIdentifier(std::nullopt);
  auto& environment = QLEnviroment::enviroment();
  environment.doStartUpConfigurationIfNeed();
  EXPECT_EQ(environment.commonParameter()["deviceId"], "");
}

TEST_F(QLEnviromentFreshProcessTest, AppInfoIsReadOnce) {
  writeDefaultAppInfo();
  auto& environment = QLEnviroment::enviroment();
  // Before start-up no information has been read.
  EXPECT_EQ(environment.appInfo(), nullptr);
  environment.doStartUpConfigurationIfNeed();
  auto first = environment.appInfo();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->scheme(), "quillor");
  EXPECT_EQ(first->packageName(), "com.orvane.quillor.parent");
  EXPECT_EQ(first->channel(), "AppStore");
  EXPECT_EQ(first->platform(), "ios");
  EXPECT_EQ(first->platformString(), "iPhone 6");
  EXPECT_EQ(first->appDisplayName(), "Quillor家长");

  // With DefaultAppInfo gone, a second start-up call still hands back the same object, so the file
  // is not read again.
  std::filesystem::remove(dir_ / "DefaultAppInfo.json");
  environment.doStartUpConfigurationIfNeed();
  EXPECT_EQ(environment.appInfo(), first);
}

// One entry goes into each store that sign-out must empty: a cookie, a URL cache response, a file
// in the reply cache folder and two pictures on disk; an observer counts the memory warnings
// through which the in-memory caches are emptied.
TEST_F(QLEnviromentFreshProcessTest, SignOutEmptiesCachesAndCookies) {
  auto& environment = QLEnviroment::enviroment();
  net::CookieStore::shared().setCookie(
      {.domain = "127.0.0.1", .path = "/", .name = "session", .value = "abc"});
  net::HttpResponse response;
  response.statusCode = 200;
  response.headers = {{"Cache-Control", "max-age=600"}};
  response.body = "{}";
  net::URLCache::shared().storeResponse("http://127.0.0.1/a", response, *fnd::StorageEpoch::current());
  ASSERT_EQ(net::CookieStore::shared().cookies().size(), 1u);
  ASSERT_EQ(net::URLCache::shared().count(), 1u);
  auto replyCacheDir = std::filesystem::path(QLCommonRequest::dirForCacheReqeust());
  std::ofstream(replyCacheDir / "reply") << "{}";
  ASSERT_FALSE(std::filesystem::is_empty(replyCacheDir));
  // A class photo and an avatar the parent's screens downloaded.
  auto& pictures = webimage::ImageCache::shared();
  for (const char* url : {"http://127.0.0.1/class/1.jpg", "http://127.0.0.1/avatar/2.png"}) {
    pictures.storeImage(gfx::Image::filled(2, 2, 1, gfx::Color::rgb(9, 9, 9)), "bytes",
                        webimage::ImageCache::cacheKeyForURL(url));
  }
  // The picture writes run in the background; waiting makes the files exist before sign-out, so
  // the later checks see their removal.
  pictures.waitForDiskWrites();
  ASSERT_TRUE(pictures.diskImageExists(webimage::ImageCache::cacheKeyForURL("http://127.0.0.1/class/1.jpg")));
  int memoryWarnings = 0;
  auto observer = fnd::NotificationCenter::defaultCenter().addObserver(
      fnd::kMemoryWarningNotification, nullptr, [&](const fnd::Notification&) { ++memoryWarnings; });

  // The sign-out notification by its literal name; the singleton, made at the start of the test,
  // observes it.
  fnd::NotificationCenter::defaultCenter().post("com.orvane.notification.user.didlogout");

  // Exactly one memory warning is expected for one sign-out.
  EXPECT_EQ(memoryWarnings, 1);
  EXPECT_TRUE(net::CookieStore::shared().cookies().empty());
  EXPECT_EQ(net::URLCache::shared().count(), 0u);
  EXPECT_FALSE(std::filesystem::exists(replyCacheDir / "reply"));
  // The pictures count as gone at once; their files go in the background.
  EXPECT_FALSE(pictures.diskImageExists(webimage::ImageCache::cacheKeyForURL("http://127.0.0.1/class/1.jpg")));
  // The files are deleted in the background, so the file checks first wait up to ten seconds for
  // the cache's disk work.
  ASSERT_TRUE(pictures.waitForDiskWrites(std::chrono::seconds(10)));
  EXPECT_FALSE(std::filesystem::exists(pictures.defaultCachePathForKey("http://127.0.0.1/class/1.jpg")));
  EXPECT_FALSE(std::filesystem::exists(pictures.defaultCachePathForKey("http://127.0.0.1/avatar/2.png")));
  EXPECT_EQ(pictures.memoryCount(), 0u);
  (void)environment;
}

// At her sign-out the temp files that cut writes left under the caches and in the album go,
// in the background; the temp file of a write still running (another process, held in the
// middle of a save to the album) stays with it.
TEST_F(QLEnviromentFreshProcessTest, SignOutRemovesTheTempFilesOfCutWrites) {
  namespace fs = std::filesystem;
  // Made only so that its sign-out observer exists before the post below.
  QLEnviroment::enviroment();
  const fs::path album = ui::ImagePickerController::photoFolder();
  const fs::path cut[] = {fnd::Paths::caches() / "CrashReports" / "pending.crash.tmp-Ab12Cd",
                          album / "IMG_0001.JPG.tmp-Zz98Yy"};
  for (const auto& file : cut) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "half";
  }
  // A save to the album that WriteCutShort holds unfinished; the assertion below makes sure it is
  // held before the album is listed.
  qltest::WriteCutShort running(1024, [&] {
    std::filesystem::path written;
    (void)ui::SavedPhotosAlbum::writeNewFile(album, std::string(4096, 'x'), written);
  });
  ASSERT_TRUE(running.isHeld());
  auto albumFiles = [&] {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(album)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
  };
  auto files = albumFiles();
  ASSERT_EQ(files.size(), 2u);
  // The album holds the cut file and the running save's temp file; whichever is not the cut file
  // is the running one, whatever the sort order.
  const fs::path runningTemp = files[0] == cut[1] ? files[1] : files[0];

  fnd::NotificationCenter::defaultCenter().post("com.orvane.notification.user.didlogout");
  // The sweep runs on the global queue, so the checks wait until that queue is idle.
  ASSERT_TRUE(fnd::globalQueue().waitUntilIdle(std::chrono::seconds(10)));

  for (const auto& file : cut) EXPECT_FALSE(fs::exists(file)) << file;
  // The only file left in the album is the running save's temp file, which the sweep must leave
  // alone.
  EXPECT_EQ(albumFiles(), std::vector<fs::path>{runningTemp});
}

// A write cut between its temp file and its rename beside every store the app writes into
// atomically: each temp file (the secure store's holds her token) is gone after the start's
// sweep and after a sign-out's; the stores' own files stay through the start's.
TEST_F(QLEnviromentFreshProcessTest, EveryStoreIsSweptOfItsCutWritesAtStartAndAtSignOut) {
  namespace fs = std::filesystem;
  QLEnviroment::enviroment();
  // One real file for each store the app writes atomically; each gets a cut-write sibling named by
  // cutOf.
  const fs::path stores[] = {
      fnd::SecureStore::shared().file(),
      fnd::UserDefaults::standard().file(),
      fnd::Paths::library() / "DeviceToken",
      webimage::ImageCache::shared().defaultCachePathForKey("http://127.0.0.1/class/1.jpg"),
      fs::path(QLCommonRequest::dirForCacheReqeust()) / "0123456789abcdef0123456789abcdef",
      QLUploadTokenFiles::path(1),
      ui::ImagePickerController::photoFolder() / "IMG_0001.JPG",
  };
  const auto cutOf = [](const fs::path& store) { return fs::path(store.string() + ".tmp-Ab12Cd"); };
  // The first round sweeps by calling removeAbandonedTemporaryFiles directly and the second by
  // signing out; each round first writes the files again.
  for (const bool atStart : {true, false}) {
    SCOPED_TRACE(atStart ? "start" : "sign-out");
    for (const auto& store : stores) {
      fs::create_directories(store.parent_path());
      std::ofstream(store) << "{}";
      // An unfinished JSON text holding a token, as a cut write would leave it.
      std::ofstream(cutOf(store)) << R"({"com.orvane.user.token":"li-token")";
    }
    if (atStart) {
      QLEnviroment::removeAbandonedTemporaryFiles();
    } else {
      fnd::NotificationCenter::defaultCenter().post("com.orvane.notification.user.didlogout");
    }
    ASSERT_TRUE(fnd::globalQueue().waitUntilIdle(std::chrono::seconds(10)));
    // Sign-out also clears the picture cache in the background, so its disk work is waited for
    // too.
    ASSERT_TRUE(webimage::ImageCache::shared().waitForDiskWrites(std::chrono::seconds(10)));
    for (const auto& store : stores) {
      EXPECT_FALSE(fs::exists(cutOf(store))) << cutOf(store);
      // Only the start's sweep is checked for keeping the stores' files, since sign-out also
      // empties caches.
      if (atStart) EXPECT_TRUE(fs::exists(store)) << store;
    }
  }
}

// Counts a web view's ended loads.
class EnviromentPageLoads : public webview::WebViewDelegate {
 public:
  // A failed load also counts as ended, so a wait on the count stops either way.
  void webViewDidFinishLoad(webview::WebView&) override { ++ended; }
  void webViewDidFailLoad(webview::WebView&, const fnd::Error&) override { ++ended; }
  int ended = 0;
};

// Her sign-out ends the web pages and their session, and so does every sign-in (what pages
// did while nobody was signed in, say, is not the new sign-in's): a page after either finds
// none of the cookies and storage of the pages before.
TEST_F(QLEnviromentFreshProcessTest, SignOutAndSignInEndTheWebPagesAndTheirCookiesAndStorage) {
  using namespace std::chrono_literals;
  auto& environment = QLEnviroment::enviroment();
  net::LocalTestServer site;
  site.server().Get("/session", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Set-Cookie", "visit=1; Path=/; Max-Age=3600");
    res.set_content("<p>会话</p><script>localStorage.setItem('kept', 'yes')</script>", "text/html; charset=utf-8");
  });
  site.server().Get("/plain", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<p>空白</p>", "text/html; charset=utf-8");
  });
  site.server().set_keep_alive_max_count(1);
  site.start();
  auto loads = std::make_shared<EnviromentPageLoads>();
  // The same steps run for sign-out and then for sign-in, with a fresh view each round and one
  // delegate counting the loads of both.
  for (const char* end : {kQLUserDidLogoutNotification, kQLUserWillLoginNotification}) {
    SCOPED_TRACE(end);
    auto view = std::make_shared<webview::WebView>(gfx::Rect(0, 0, 320, 400));
    view->setDelegate(loads);
    // Loads the path and runs the main run loop until one more load has ended, for at most 30
    // seconds; it returns false when none ends.
    auto load = [&](const std::string& path) {
      const int before = loads->ended;
      view->loadRequest(webview::WebRequest{site.url(path)});
      return fnd::RunLoop::main().runUntil([&] { return loads->ended > before; }, 30s);
    };
    // The cookie and the stored value in one text, "cookie|kept"; a missing storage item reads
    // "null".
    auto pageSession = [&] {
      return view->stringByEvaluatingJavaScript("document.cookie + '|' + localStorage.getItem('kept')");
    };
    ASSERT_TRUE(load("/session"));
    // A second page on the same site still sees the first page's cookie and storage, so the change
    // that follows comes from the session's end, not from the new page.
    ASSERT_TRUE(load("/plain"));
    ASSERT_EQ(pageSession(), "visit=1|yes");

    fnd::NotificationCenter::defaultCenter().post(end, &QLUserService::sharedUserService());

    // After the post the view's page is gone, and a new load into the same view finds an empty
    // cookie and no stored value.
    EXPECT_TRUE(view->isPageGone());
    ASSERT_TRUE(load("/plain"));
    EXPECT_EQ(pageSession(), "|null");
  }
  (void)environment;
}

TEST_F(QLEnviromentFreshProcessTest, PushTokenIsKept) {
  auto& environment = QLEnviroment::enviroment();
  // Empty until set; then the token comes back as it was given.
  EXPECT_EQ(environment.pushToken(), "");
  environment.setPushToken("0a1b2c");
  EXPECT_EQ(environment.pushToken(), "0a1b2c");
}

}  // namespace
