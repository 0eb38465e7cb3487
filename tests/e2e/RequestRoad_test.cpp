// The app's request layer against the demo server: both signatures and the common
// parameters are checked on every request, as the real server does.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/model/QLEnviroment.h"
#include "core/net/QLCommonRequest.h"
#include "fnd/Paths.h"
#include "fnd/RunLoop.h"
#include "fnd/Settings.h"
#include "tools/demo-server/DemoServer.h"

namespace {

using fnd::Json;

class RequestRoadTest : public ::testing::Test {
 protected:
  struct Outcome {
    bool done = false;
    Json payload;
    std::optional<fnd::Error> error;
  };

  void SetUp() override {
    home_ = std::filesystem::temp_directory_path() /
            ("ql-e2e-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(home_);
    fnd::Paths::setHome(home_);
    server_ = std::make_unique<DemoServer>();
    server_->handle("/parent/test/echo", [](const DemoRequest& request) {
      return DemoReply::ok({{"method", request.method},
                            {"page", request.param("page")},
                            {"name", request.param("name")},
                            {"body", request.body}});
    });
    ASSERT_GT(server_->start(), 0);
    SimRequest::setServerAddress(server_->baseURL());
    QLEnviroment::enviroment().doStartUpConfigurationIfNeed();
  }

  void TearDown() override {
    server_->stop();
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
  }

  static SimRequest::Success onSuccess(Outcome& o) {
    return [&o](const std::shared_ptr<SimRequest>&, const Json& payload) {
      o.done = true;
      o.payload = payload;
    };
  }
  static SimRequest::Failure onFailure(Outcome& o) {
    return [&o](const std::shared_ptr<SimRequest>&, const fnd::Error& error) {
      o.done = true;
      o.error = error;
    };
  }
  static void wait(const Outcome& o) {
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return o.done; }, fnd::Seconds(20)));
  }

  Outcome get() {
    Outcome o;
    EXPECT_TRUE(QLCommonRequest::requestPathQueryParam(
        "/parent/test/echo", std::nullopt, Json{{"page", 2}, {"name", "张 三&/"}}, onSuccess(o),
        onFailure(o)));
    wait(o);
    return o;
  }
  Outcome post() {
    Outcome o;
    EXPECT_TRUE(QLCommonRequest::requestPath("/parent/test/echo", std::nullopt,
                                             Json{{"text", "你好 \"/\""}, {"n", 1}},
                                             onSuccess(o), onFailure(o)));
    wait(o);
    return o;
  }

  std::filesystem::path home_;
  std::unique_ptr<DemoServer> server_;
};

TEST_F(RequestRoadTest, SignedGetAndPostAreAccepted) {
  Outcome read = get();
  ASSERT_FALSE(read.error) << read.error->code << " " << read.error->userInfo.dump();
  EXPECT_EQ(read.payload["method"], "GET");
  EXPECT_EQ(read.payload["page"], "2");
  EXPECT_EQ(read.payload["name"], "张 三&/");

  Outcome write = post();
  ASSERT_FALSE(write.error) << write.error->code << " " << write.error->userInfo.dump();
  EXPECT_EQ(write.payload["method"], "POST");
  EXPECT_EQ(write.payload["body"]["text"], "你好 \"/\"");
  EXPECT_EQ(write.payload["body"]["n"], 1);
  EXPECT_EQ(write.payload["body"]["vqparam"].get<std::string>().size(), 32u);
}

TEST_F(RequestRoadTest, WrongSaltsAreRefused) {
  const fnd::Settings good = fnd::Settings::shared();
  struct Case {
    const char* name;
    bool wrongQuerySalt;
    bool isPost;
  };
  for (const Case& c : {Case{"query salt, GET", true, false}, Case{"query salt, POST", true, true},
                        Case{"body salt, POST", false, true}}) {
    SCOPED_TRACE(c.name);
    fnd::Settings bad = good;
    (c.wrongQuerySalt ? bad.querySalt : bad.bodySalt).back() ^= 1;
    fnd::Settings::override(bad);
    Outcome o = c.isPost ? post() : get();
    ASSERT_TRUE(o.error);
    EXPECT_EQ(o.error->domain, kQLBusinessErrorDomain);
    EXPECT_EQ(o.error->code, DemoReply::kBadSignature);
    EXPECT_EQ(QLCommonRequest::msgOfError(*o.error), "签名错误");
  }
  fnd::Settings::override(good);
  EXPECT_FALSE(get().error);
}

}  // namespace
