/*
 * Checks Options::parse, which turns the simulator's command-line words into an Options value, or
 * yields nothing and fills `error`. It also checks the two lookups deviceNamed and hardwareCodeOf.
 * Each case passes the arguments alone, with no program name, then reads the fields back. An empty
 * list shows the defaults. launchOptions() is checked to build the app's launch dictionary from
 * --launch-push, and a table of refused arguments pins each exact message.
 */
#include "tools/sim/Options.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

TEST(OptionsTest, ReadsARun) {
  std::string error;
  auto options = Options::parse({"--device", "iphone6plus", "--fresh", "--server", "http://10.0.0.2:8360",
                                 "--script", "start.sim", "--window", "--photos", "pics"},
                                error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->device, ui::ScreenClass::iPhone6Plus);
  EXPECT_TRUE(options->freshHome);
  // --fresh sets only its flag; no home folder is stored alongside it.
  EXPECT_FALSE(options->home);
  EXPECT_EQ(options->serverURL, "http://10.0.0.2:8360");
  EXPECT_EQ(options->script, std::filesystem::path("start.sim"));
  EXPECT_TRUE(options->window);
  EXPECT_EQ(options->photos, std::filesystem::path("pics"));

  // With no arguments the device falls back to iPhone6 and every optional field stays unset.
  auto defaults = Options::parse({}, error);
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->device, ui::ScreenClass::iPhone6);
  // An unset serverURL is what lets a session start its own demo server, as the session tests
  // show.
  EXPECT_FALSE(defaults->serverURL);
  EXPECT_FALSE(defaults->script);
  EXPECT_FALSE(defaults->window);
  EXPECT_FALSE(defaults->photos);
}

TEST(OptionsTest, ALaunchPushIsHandedOverAsATapOnTheMessage) {
  std::string error;
  // The payload is raw JSON text; the non-ASCII content checks that it passes through unchanged.
  auto options = Options::parse({"--launch-push", R"({"msgType": 15, "content": "新的行为记录"})"}, error);
  ASSERT_TRUE(options) << error;
  // The parsed object is wrapped under the remote-notification key, as if the app had been
  // launched by tapping the push.
  EXPECT_EQ(options->launchOptions(),
            (fnd::Json{{"UIApplicationLaunchOptionsRemoteNotificationKey", {{"msgType", 15}, {"content", "新的行为记录"}}}}));
  auto plain = Options::parse({}, error);
  ASSERT_TRUE(plain);
  // Without --launch-push the result is an empty object, not null.
  EXPECT_EQ(plain->launchOptions(), fnd::Json::object());
}

TEST(OptionsTest, NamesEveryDevice) {
  const std::pair<const char*, ui::ScreenClass> cases[] = {
      {"iphone4", ui::ScreenClass::iPhone4}, {"iphone5", ui::ScreenClass::iPhone5},
      {"iphone6", ui::ScreenClass::iPhone6}, {"iphone6plus", ui::ScreenClass::iPhone6Plus},
      {"ipad", ui::ScreenClass::iPad},
  };
  for (const auto& [name, screenClass] : cases) EXPECT_EQ(Options::deviceNamed(name), screenClass) << name;
  // The lookup is case-sensitive, so a differently cased name finds nothing.
  EXPECT_FALSE(Options::deviceNamed("iPhone6"));
}

TEST(OptionsTest, ReadsDeviceFacts) {
  std::string error;
  // "none" stores an empty value, which differs from not giving the option at all. --interface may
  // repeat.
  auto options = Options::parse({"--advertising-id", "6D92078A-8246-4BA4-AE5B-76104861E7DC", "--vendor-id",
                                 "none", "--interface", "en0=192.168.1.8", "--interface", "pdp_ip0=none"},
                                error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->advertisingIdentifier, "6D92078A-8246-4BA4-AE5B-76104861E7DC");
  EXPECT_EQ(options->vendorIdentifier, "");
  // Each NAME=VALUE fills one map entry, and NAME=none maps the name to an empty string.
  EXPECT_EQ(options->interfaceAddresses,
            (std::map<std::string, std::string>{{"en0", "192.168.1.8"}, {"pdp_ip0", ""}}));

  auto defaults = Options::parse({}, error);
  ASSERT_TRUE(defaults);
  // Options that are not given stay unset, not empty.
  EXPECT_FALSE(defaults->advertisingIdentifier);
  EXPECT_FALSE(defaults->vendorIdentifier);
  EXPECT_TRUE(defaults->interfaceAddresses.empty());
}

TEST(OptionsTest, EachScreenClassHasItsOwnHardwareCode) {
  const std::pair<ui::ScreenClass, const char*> cases[] = {
      {ui::ScreenClass::iPhone4, "iPhone4,1"},     {ui::ScreenClass::iPhone5, "iPhone6,2"},
      {ui::ScreenClass::iPhone6, "iPhone7,2"},     {ui::ScreenClass::iPhone6Plus, "iPhone7,1"},
      {ui::ScreenClass::iPad, "iPad4,1"},
  };
  for (const auto& [screenClass, code] : cases) EXPECT_EQ(Options::hardwareCodeOf(screenClass), code);
}

TEST(OptionsTest, RejectsWhatMakesNoRun) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // Each case pairs refused arguments with the exact message. A missing value and a bad value give
  // the same message for --device and --launch-push. --launch-push refuses both cut-off JSON and a
  // non-object. The identifiers are refused when one character short or when a separator is wrong.
  // --interface refuses a missing '=', an empty name and an octet of 256.
  const Case cases[] = {
      {{"--device", "pixel"}, "--device needs one of iphone4, iphone5, iphone6, iphone6plus, ipad"},
      {{"--device"}, "--device needs one of iphone4, iphone5, iphone6, iphone6plus, ipad"},
      {{"--home"}, "--home needs a folder"},
      {{"--photos"}, "--photos needs a folder"},
      {{"--home", "/tmp/h", "--fresh"}, "--home and --fresh exclude each other"},
      {{"--server", "127.0.0.1:80"}, "--server needs an http:// or https:// URL"},
      {{"--script"}, "--script needs a file"},
      {{"--launch-push"}, "--launch-push needs a JSON object, as in --launch-push '{\"msgType\": 15}'"},
      {{"--launch-push", "{\"msgType\": 15"}, "--launch-push needs a JSON object, as in --launch-push '{\"msgType\": 15}'"},
      {{"--launch-push", "[15]"}, "--launch-push needs a JSON object, as in --launch-push '{\"msgType\": 15}'"},
      {{"--verbose"}, "unknown argument --verbose"},
      {{"--advertising-id"}, "--advertising-id needs a UUID or none"},
      {{"--advertising-id", "6D92078A-8246-4BA4-AE5B-76104861E7D"}, "--advertising-id needs a UUID or none"},
      {{"--vendor-id", "6D92078A_8246-4BA4-AE5B-76104861E7DC"}, "--vendor-id needs a UUID or none"},
      {{"--interface", "en0"}, "--interface needs NAME=IPV4 or NAME=none"},
      {{"--interface", "=10.0.0.1"}, "--interface needs NAME=IPV4 or NAME=none"},
      {{"--interface", "en0=10.0.0.256"}, "--interface needs NAME=IPV4 or NAME=none"},
  };
  for (const auto& c : cases) {
    // A fresh string per case, so a message left by an earlier case cannot pass.
    std::string error;
    EXPECT_FALSE(Options::parse(c.args, error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace sim
