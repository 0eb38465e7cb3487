// Pictures go to the demo server's storage as the avatar change sends them: the storage token
// from the API, the file to the upload endpoint, the address served back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/model/QLEnviroment.h"
#include "core/model/QLUser.h"
#include "core/services/QLUploadService.h"
#include "core/services/QLUserService.h"
#include "fnd-testing/TemporaryHome.h"
#include "fnd/AtomicFile.h"
#include "fnd/Date.h"
#include "fnd/RunLoop.h"
#include "fnd/Settings.h"
#include "gfx/Image.h"
#include "tests/support/LoopbackDemoServer.h"
#include "tests/support/SignedInUser.h"

namespace {

using fnd::Json;

// 李静 signed in with her seeded token, the app's requests and uploads on the demo server.
class UploadRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fnd::Settings settings = settingsBefore_;
    settings.uploadURL = "";
    fnd::Settings::override(settings);
    QLEnviroment::enviroment().doStartUpConfigurationIfNeed();
    auto user = std::make_shared<QLUser>();
    user->setUserID("100284");
    user->setToken("demo-7f3a9c2e41b84d6f");
    EXPECT_TRUE(QLUserService::sharedUserService().userWantLogin(user));
  }
  // The user service and the settings are the process's: the next test starts with nobody
  // signed in and the settings it found.
  void TearDown() override {
    qltest::signOutWhoeverSignedIn();
    fnd::Settings::override(settingsBefore_);
  }
  const fnd::Settings settingsBefore_ = fnd::Settings::shared();

  // The one completion of an upload of one picture: its address, or "nil".
  std::string uploadOnce() {
    std::vector<std::string> events;
    QLUploadService::upload({picture}, kQLUploadTypeAvatar,
                            [&](std::size_t index, const std::optional<std::string>& address) {
                              events.push_back(std::to_string(index) + " " + address.value_or("nil"));
                            });
    EXPECT_TRUE(fnd::RunLoop::main().runUntil([&] { return !events.empty(); }, fnd::Seconds(20)));
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(events.size(), 1u);
    return events.empty() ? "" : events[0];
  }
  std::size_t tokenRequests() {
    std::size_t count = 0;
    for (const auto& request : server.server().requestLog()) {
      count += request.path == "/parent/user/get-qiniu-token";
    }
    return count;
  }

  qltest::TemporaryHome home;
  qltest::LoopbackDemoServer server;
  std::shared_ptr<const gfx::Image> picture = gfx::Image::filled(30, 20, 1, gfx::Color::rgb(40, 160, 90));
};

TEST_F(UploadRoadTest, ThePictureIsStoredAndServedUnderItsAddressWithTheTokenAskedOnce) {
  const std::string first = uploadOnce();
  const std::string prefix = "0 " + server.server().baseURL() + "/files/100284_";
  ASSERT_EQ(first.rfind(prefix, 0), 0u) << first;
  EXPECT_EQ(tokenRequests(), 1u);

  auto served = server.server().profile().file(first.substr(2 + server.server().baseURL().size()));
  EXPECT_EQ(served.status, 200);
  EXPECT_EQ(served.contentType, "image/jpeg");
  EXPECT_EQ(served.body, picture->encodeJPEG(1.0));

  // The kept token serves the next upload.
  const std::string second = uploadOnce();
  EXPECT_EQ(second.rfind(prefix, 0), 0u) << second;
  EXPECT_EQ(tokenRequests(), 1u);
}

TEST_F(UploadRoadTest, AForgedTokenOrABrokenStorageFailsThePicture) {
  struct Case {
    const char* name;
    std::optional<DemoFault> fault;  // on the upload endpoint
  };
  const Case cases[] = {
      {"forged token", std::nullopt},
      {"storage error", DemoFault::status(500)},
      {"connection dropped", DemoFault::drop()},
      {"reply cut short", DemoFault::malformed()},
      {"API envelope instead", DemoFault::code(30001)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.fault) {
      server.server().setFault("/storage/upload", *c.fault);
      std::filesystem::remove(QLUploadService::getUploadAddress(kQLUploadTypeAvatar));
    } else {
      ASSERT_FALSE(fnd::writeFileAtomically(
          QLUploadService::getUploadAddress(kQLUploadTypeAvatar),
          Json{{"token", "up-forged"}, {"domainName", server.server().baseURL() + "/files"},
               {"expiredTimeStamp", fnd::Date::now().secondsSince1970 + 3600}}
              .dump()));
    }
    EXPECT_EQ(uploadOnce(), "0 nil");
    server.server().clearFault("/storage/upload");
  }
}

TEST_F(UploadRoadTest, NoTokenFromTheServerMeansNoUpload) {
  server.server().setFault("/parent/user/get-qiniu-token", DemoFault::code(30001, "服务器繁忙"));
  EXPECT_EQ(uploadOnce(), "0 nil");
  for (const auto& request : server.server().requestLog()) EXPECT_NE(request.path, "/storage/upload");
}

}  // namespace
