/*
 * Tests a fresh PushClient each time: ids derived from the key and the token, the order and
 * content of the records, the error when no token was registered, and payloads too deep to copy.
 * Binding is driven through the main run loop, because completions arrive only there; the key is
 * checked to appear in no record and no log line.
 */
#include "push/PushClient.h"

#include <gtest/gtest.h>

#include "fnd/Clock.h"
#include "fnd/Log.h"
#include "fnd/RunLoop.h"

namespace {

// Arbitrary text, searched for in every record and log line to show the key is never written out.
const std::string kPushClientTestKey = "AbCdEfGh0123456789XyZ999";

// 32 bytes counting up from first; first 0 gives the hex "000102…1f" expected below.
std::vector<unsigned char> pushClientTestToken(unsigned char first) {
  std::vector<unsigned char> token;
  for (unsigned char i = 0; i < 32; ++i) token.push_back(static_cast<unsigned char>(first + i));
  return token;
}

// Each test has a client of its own: the shared one keeps every call of the tests before it
// in the process.

struct PushClientBinding {
  fnd::Json result;
  fnd::OptionalError error;
};

// Checks that the answer is still pending when bindChannel returns and has arrived once the main
// loop runs idle.
PushClientBinding pushClientBind(push::PushClient& client) {
  PushClientBinding binding;
  bool answered = false;
  client.bindChannel([&](const fnd::Json& result, const fnd::OptionalError& error) {
    binding = {result, error};
    answered = true;
  });
  EXPECT_FALSE(answered);
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(answered);
  return binding;
}

TEST(PushClientTest, BindingYieldsIdsDerivedFromTheKeyAndTheToken) {
  fnd::useManualClock();
  push::PushClient client;
  fnd::LogCapture log;
  client.registerChannel({{"UIApplicationLaunchOptionsRemoteNotificationKey", {{"msgType", 15}}}},
                         kPushClientTestKey, push::PushClient::kPushModeProduction);
  client.registerDeviceToken(pushClientTestToken(0));
  auto first = pushClientBind(client);
  EXPECT_FALSE(first.error);
  // Fixed expected ids: the derivation depends only on the key and the token, so they match in
  // every run.
  EXPECT_EQ(first.result, (fnd::Json{{"user_id", "1045740909705592962"}, {"channel_id", "955961662526473939"}}));
  EXPECT_EQ(pushClientBind(client).result, first.result);

  client.registerDeviceToken(pushClientTestToken(1));
  // Changing every token byte by one changes the user id.
  EXPECT_EQ(pushClientBind(client).result["user_id"], "181505971185126168");

  client.unbindChannel();
  EXPECT_TRUE(client.isRegisteredWithApiKey(kPushClientTestKey));
  EXPECT_FALSE(client.isRegisteredWithApiKey("ZZZZZZZZ0123456789XyZ999"));
  const auto calls = client.calls();
  // Seven records: register, token, bind, bind, token, bind, unbind.
  ASSERT_EQ(calls.size(), 7u);
  EXPECT_EQ(calls[0], (push::PushClient::Call{
                          "registerChannel",
                          {{"launchOptions", {{"UIApplicationLaunchOptionsRemoteNotificationKey", {{"msgType", 15}}}}},
                           {"pushMode", 1}}}));
  EXPECT_EQ(calls[1].method, "registerDeviceToken");
  EXPECT_EQ(calls[1].arguments["deviceToken"], "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
  EXPECT_EQ(calls[2].method, "bindChannel");
  EXPECT_EQ(calls[6].method, "unbindChannel");
  // The key is in no record and no log line.
  for (const auto& call : calls) EXPECT_EQ(call.arguments.dump().find(kPushClientTestKey), std::string::npos);
  for (const auto& line : log.lines()) EXPECT_EQ(line.find(kPushClientTestKey), std::string::npos);
}

TEST(PushClientTest, BindingWithoutARegisteredTokenYieldsNoIds) {
  fnd::useManualClock();
  push::PushClient client;
  // Only the channel is registered; the empty token makes the bind fail.
  client.registerChannel(fnd::Json::object(), kPushClientTestKey, push::PushClient::kPushModeProduction);
  auto binding = pushClientBind(client);
  ASSERT_TRUE(binding.error);
  EXPECT_EQ(binding.error->code, push::PushClient::kNotRegisteredCode);
  EXPECT_EQ(binding.result, fnd::Json::object());
}

TEST(PushClientTest, EveryPayloadReachesTheClientEvenANullOne) {
  push::PushClient client;
  client.handleNotification({{"msgType", 14}, {"content", "王老师发布了新的班级动态"}});
  // A null payload is not too deep, so it is recorded as null like any other payload.
  client.handleNotification(nullptr);
  EXPECT_EQ(client.calls(),
            (std::vector<push::PushClient::Call>{
                {"handleNotification", {{"msgType", 14}, {"content", "王老师发布了新的班级动态"}}},
                {"handleNotification", nullptr}}));
}

// A crafted payload 100,000 levels deep, as a sender could put into a message.
TEST(PushClientTest, APayloadDeeperThanRepliesMayBeIsRecordedAsNull) {
  // 128 and 129 sit on either side of the depth limit; 100000 would overflow the stack if copied.
  const int depths[] = {128, 129, 100000};
  push::PushClient client;
  for (int depth : depths) {
    // Built by parsing and moving: a copy of the deepest one would itself overflow.
    const std::string text = std::string(depth, '[') + std::string(depth, ']');
    fnd::Json options = fnd::Json::object();
    options["push"] = fnd::Json::parse(text);
    client.registerChannel(options, kPushClientTestKey, push::PushClient::kPushModeProduction);
    client.handleNotification(fnd::Json::parse(text));
  }
  const auto calls = client.calls();
  // Each depth adds one registerChannel and one handleNotification record, in that order.
  ASSERT_EQ(calls.size(), 6u);
  // 128 arrays inside one object is 129 levels: the launch options of the first are too deep.
  const bool kept[] = {false, true, false, false, false, false};
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    // For registrations only the launch options are checked; a notification's arguments are the
    // payload itself.
    const fnd::Json& recorded = calls[i].method == "registerChannel" ? calls[i].arguments["launchOptions"]
                                                                     : calls[i].arguments;
    EXPECT_EQ(!recorded.is_null(), kept[i]);
  }
}

}  // namespace
