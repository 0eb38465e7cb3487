// The app's request layer against the demo server: both signatures and the common
// parameters are checked on every request, as the real server does.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "core/model/QLEnviroment.h"
#include "core/net/QLCommonRequest.h"
#include "fnd-testing/TemporaryHome.h"
#include "fnd/Paths.h"
#include "fnd/RunLoop.h"
#include "fnd/Settings.h"
#include "tests/support/LoopbackDemoServer.h"

namespace {

using fnd::Json;

// The test runs against a loopback demo server in a temporary home, and signatures are checked on
// every request.
class RequestRoadTest : public ::testing::Test {
 protected:
  struct Outcome {
    bool done = false;
    Json payload;
    std::optional<fnd::Error> error;
  };

  void SetUp() override {
    // The echo handler returns what the server decoded from each request, so a test sees every
    // parameter after the app encoded and signed it. Query values come back as strings, so page 2
    // arrives as "2".
    server_.handle("/parent/test/echo", [](const DemoRequest& request) {
      return DemoReply::ok({{"method", request.method},
                            {"page", request.param("page")},
                            {"name", request.param("name")},
                            {"body", request.body}});
    });
    // Runs the app's start-up configuration before any request is made in the test.
    QLEnviroment::enviroment().doStartUpConfigurationIfNeed();
  }

  // The outcome is shared with the request's callbacks: one the test gave up waiting for
  // writes there, not into the ended test's stack.
  static SimRequest::Success onSuccess(const std::shared_ptr<Outcome>& o) {
    return [o](const std::shared_ptr<SimRequest>&, const Json& payload) {
      o->done = true;
      o->payload = payload;
    };
  }
  static SimRequest::Failure onFailure(const std::shared_ptr<Outcome>& o) {
    return [o](const std::shared_ptr<SimRequest>&, const fnd::Error& error) {
      o->done = true;
      o->error = error;
    };
  }
  // What the request delivered; none when it did not in time, and then it is cancelled, so
  // that nothing of it runs on into the next test.
  static std::optional<Outcome> outcomeOf(const SimRequest::Task& task, const std::shared_ptr<Outcome>& o) {
    // A null task means the request never started, and this is reported the same way as a timeout.
    if (!task) return std::nullopt;
    if (fnd::RunLoop::main().runUntil([&] { return o->done; }, fnd::Seconds(20))) return *o;
    // Cancelling stops a late reply from running into the next test. Because the Outcome is shared
    // with the callbacks, a callback that still runs writes into memory that is still alive.
    task->cancel();
    return std::nullopt;
  }

  std::optional<Outcome> get() {
    const auto o = std::make_shared<Outcome>();
    // The name holds a space, an ampersand and a slash, so both the query encoding and its
    // signature must handle characters that need escaping.
    return outcomeOf(QLCommonRequest::requestPathQueryParam("/parent/test/echo", std::nullopt,
                                                            Json{{"page", 2}, {"name", "张 三&/"}}, onSuccess(o),
                                                            onFailure(o)),
                     o);
  }
  std::optional<Outcome> post() {
    const auto o = std::make_shared<Outcome>();
    // The body text holds quotes and a slash, so the body's encoding and its signature must keep
    // them unchanged.
    return outcomeOf(QLCommonRequest::requestPath("/parent/test/echo", std::nullopt,
                                                  Json{{"text", "你好 \"/\""}, {"n", 1}}, onSuccess(o),
                                                  onFailure(o)),
                     o);
  }

  qltest::TemporaryHome home_;
  qltest::LoopbackDemoServer server_;
};

TEST_F(RequestRoadTest, SignedGetAndPostAreAccepted) {
  const auto read = get();
  ASSERT_TRUE(read);
  ASSERT_FALSE(read->error) << read->error->code << " " << read->error->userInfo.dump();
  EXPECT_EQ(read->payload["method"], "GET");
  EXPECT_EQ(read->payload["page"], "2");
  EXPECT_EQ(read->payload["name"], "张 三&/");

  const auto write = post();
  ASSERT_TRUE(write);
  ASSERT_FALSE(write->error) << write->error->code << " " << write->error->userInfo.dump();
  EXPECT_EQ(write->payload["method"], "POST");
  EXPECT_EQ(write->payload["body"]["text"], "你好 \"/\"");
  EXPECT_EQ(write->payload["body"]["n"], 1);
  // Besides the fields it was given, the POST body gains a vqparam of 32 characters.
  EXPECT_EQ(write->payload["body"]["vqparam"].get<std::string>().size(), 32u);
}

TEST_F(RequestRoadTest, WrongSaltsAreRefused) {
  // A copy of the settings is kept so the good salts can be restored after the loop.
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
    const auto o = c.isPost ? post() : get();
    ASSERT_TRUE(o);
    ASSERT_TRUE(o->error);
    // Each wrong salt is refused as a business error with the bad-signature code, and the request
    // layer turns that code into its user text.
    EXPECT_EQ(o->error->domain, kQLBusinessErrorDomain);
    EXPECT_EQ(o->error->code, DemoReply::kBadSignature);
    EXPECT_EQ(QLCommonRequest::msgOfError(*o->error), "签名错误");
  }
  // With the good settings restored, a plain GET succeeds again, which shows the refusals came
  // from the salts alone.
  fnd::Settings::override(good);
  const auto o = get();
  ASSERT_TRUE(o);
  EXPECT_FALSE(o->error);
}

}  // namespace
