/*
 * Tests the Settings loader with real files written into a temporary folder and with environment
 * variables set through setenv. Each test starts with the listed variables unset, writes its JSON
 * with write(), and reads it with load() (the file alone) or loadFromEnvironment() (the file plus
 * variables). The cases cover every field, the per-field formats, refused files, and messages that
 * name the key but not the value. They also cover the switches, the counts and the process-wide
 * shared() cache.
 */
#include "fnd/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>

#include "QuillorBuildPaths.h"
#include "fnd-testing/TemporaryFolder.h"

namespace fnd {
namespace {

namespace fs = std::filesystem;

// These values meet every format validate() checks: an 8- and a 9-character salt, 24 lower-case
// hex digits, and 24 letters and digits. Keys left out, such as question_script_url and the
// switches and counts, keep their defaults.
const Json kValidFile = {
    {"server_url", "http://127.0.0.1:9000"},
    {"query_salt", "abcd1234"},
    {"body_salt", "ABCD12345"},
    {"analytics_app_key", "0123456789abcdef01234567"},
    {"push_api_key", "AbFwMpFq7733149726OpB811"},
    {"app_store_id", "1234567890"},
    {"reachability_probe_host", "probe.example"},
    {"app_store_host", "store.example"},
    {"content_cdn_host", "cdn.example"},
    {"deep_link_host", "link.test.example"},
    {"book_mall_url", "https://mall.test.example"},
    {"upload_url", ""},
};

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A variable set by an earlier test, or by the shell that runs the tests, would otherwise
    // change what loadFromEnvironment returns.
    for (const char* name : {"QUILLOR_SETTINGS_FILE", "QUILLOR_SERVER_URL", "QUILLOR_QUERY_SALT",
                             "QUILLOR_BODY_SALT", "QUILLOR_ANALYTICS_APP_KEY",
                             "QUILLOR_PUSH_API_KEY", "QUILLOR_APP_STORE_ID",
                             "QUILLOR_REACHABILITY_PROBE_HOST", "QUILLOR_APP_STORE_HOST",
                             "QUILLOR_CONTENT_CDN_HOST", "QUILLOR_DEEP_LINK_HOST",
                             "QUILLOR_BOOK_MALL_URL", "QUILLOR_UPLOAD_URL",
                             "QUILLOR_ALLOW_LOCAL_VIDEO_FILES", "QUILLOR_QUESTION_SCRIPT_URL",
                             "QUILLOR_MAX_PICTURE_PIXELS", "QUILLOR_PICTURE_MEMORY_CACHE_BYTES",
                             "QUILLOR_PICTURE_MEMORY_WARNING_BYTES", "QUILLOR_START_WEB_ENGINE_WHEN_IDLE"}) {
      unsetenv(name);
    }
  }

  std::string write(const std::string& text) {
    // Every call overwrites the same settings.json, so a path returned earlier reads the latest
    // text.
    auto path = dir / "settings.json";
    std::ofstream(path) << text;
    return path.string();
  }

  // A switch's variable over a valid file: "1" and "true" turn it on, "0", "false" and ""
  // off, and `typo` is refused.
  void expectSwitchFromEnvironment(const char* variable, bool Settings::*member, const char* typo) {
    struct Case {
      const char* value;
      bool on;
    };
    const Case cases[] = {{"1", true}, {"true", true}, {"0", false}, {"false", false}, {"", false}};
    // One file serves every case; only the variable changes between loads.
    setenv("QUILLOR_SETTINGS_FILE", write(kValidFile.dump()).c_str(), 1);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.value);
      setenv(variable, c.value, 1);
      // "" means off here because the variable is set: parseSwitch sees an empty string and never
      // the file's value.
      EXPECT_EQ(Settings::loadFromEnvironment().*member, c.on);
    }
    setenv(variable, typo, 1);
    // A misspelt value must throw, not quietly leave the switch at the file's setting.
    EXPECT_THROW(Settings::loadFromEnvironment(), SettingsError);
  }

  qltest::TemporaryFolder folder;
  const fs::path& dir = folder.path();
};

TEST_F(SettingsTest, LoadsEveryFieldFromTheFile) {
  // load() reads only the file, so no environment variable can affect these values.
  Settings s = Settings::load(write(kValidFile.dump()));
  EXPECT_EQ(s.serverURL, "http://127.0.0.1:9000");
  EXPECT_EQ(s.querySalt, "abcd1234");
  EXPECT_EQ(s.bodySalt, "ABCD12345");
  EXPECT_EQ(s.analyticsAppKey, "0123456789abcdef01234567");
  EXPECT_EQ(s.pushApiKey, "AbFwMpFq7733149726OpB811");
  EXPECT_EQ(s.appStoreId, "1234567890");
  EXPECT_EQ(s.reachabilityProbeHost, "probe.example");
  EXPECT_EQ(s.appStoreHost, "store.example");
  EXPECT_EQ(s.contentCDNHost, "cdn.example");
  EXPECT_EQ(s.deepLinkHost, "link.test.example");
  EXPECT_EQ(s.bookMallURL, "https://mall.test.example");
  EXPECT_EQ(s.uploadURL, "");
}

TEST_F(SettingsTest, TheProjectConfigurationIsValid) {
  // No file variable is set, so the project's default file is read and checked as it ships.
  Settings s = Settings::loadFromEnvironment();
  EXPECT_FALSE(s.validate().has_value());
  EXPECT_FALSE(s.serverURL.empty());
  EXPECT_EQ(s.deepLinkHost, "link.quillor.example");
  // The book mall is reached over TLS unless a run points it elsewhere; uploads go under the
  // server address.
  EXPECT_EQ(s.bookMallURL, "https://mall.quillor.example");
  EXPECT_EQ(s.uploadURL, "");
  // The question pages' script comes over TLS from the content CDN.
  EXPECT_EQ(s.questionScriptAddress(), "https://cdn.quillor.example/resource/bundle_20160505.js");
}

TEST_F(SettingsTest, TheQuestionScriptIsOnTheContentCdnUnlessAnAddressIsGiven) {
  setenv("QUILLOR_SETTINGS_FILE", write(kValidFile.dump()).c_str(), 1);
  // kValidFile has no question_script_url, so the address is built from contentCDNHost
  // "cdn.example".
  EXPECT_EQ(Settings::loadFromEnvironment().questionScriptAddress(),
            "https://cdn.example/resource/bundle_20160505.js");

  setenv("QUILLOR_QUESTION_SCRIPT_URL", "http://127.0.0.1:8360/resource/bundle_20160505.js", 1);
  Settings s = Settings::loadFromEnvironment();
  EXPECT_EQ(s.questionScriptURL, "http://127.0.0.1:8360/resource/bundle_20160505.js");
  EXPECT_EQ(s.questionScriptAddress(), "http://127.0.0.1:8360/resource/bundle_20160505.js");

  // Not an http or https address, so validate refuses it after the overlay.
  setenv("QUILLOR_QUESTION_SCRIPT_URL", "javascript:stopPlay()", 1);
  EXPECT_THROW(Settings::loadFromEnvironment(), SettingsError);
}

TEST_F(SettingsTest, EnvironmentNamesTheFileAndOverridesFields) {
  setenv("QUILLOR_SETTINGS_FILE", write(kValidFile.dump()).c_str(), 1);
  setenv("QUILLOR_SERVER_URL", "http://10.0.0.2:8080", 1);
  setenv("QUILLOR_BODY_SALT", "zzzzzzzzz", 1);
  setenv("QUILLOR_CONTENT_CDN_HOST", "127.0.0.1:8360", 1);
  setenv("QUILLOR_DEEP_LINK_HOST", "links.other.example", 1);
  setenv("QUILLOR_BOOK_MALL_URL", "http://127.0.0.1:8360", 1);
  setenv("QUILLOR_UPLOAD_URL", "http://127.0.0.1:8361/up", 1);

  Settings s = Settings::loadFromEnvironment();
  EXPECT_EQ(s.deepLinkHost, "links.other.example");
  EXPECT_EQ(s.bookMallURL, "http://127.0.0.1:8360");
  EXPECT_EQ(s.uploadURL, "http://127.0.0.1:8361/up");
  EXPECT_EQ(s.serverURL, "http://10.0.0.2:8080");
  EXPECT_EQ(s.contentCDNHost, "127.0.0.1:8360");
  // Fields with no variable set keep the file's values.
  EXPECT_EQ(s.reachabilityProbeHost, "probe.example");
  EXPECT_EQ(s.bodySalt, "zzzzzzzzz");
  EXPECT_EQ(s.querySalt, "abcd1234");
  EXPECT_EQ(s.appStoreId, "1234567890");
}

TEST_F(SettingsTest, AnEnvironmentValueCanMendAMalformedFileValue) {
  Json file = kValidFile;
  file["query_salt"] = "short";
  setenv("QUILLOR_SETTINGS_FILE", write(file.dump()).c_str(), 1);
  // The file's 5-character salt fails validation; the variable set below replaces it before
  // validation runs.
  EXPECT_THROW(Settings::loadFromEnvironment(), SettingsError);

  setenv("QUILLOR_QUERY_SALT", "8charsOK", 1);
  EXPECT_EQ(Settings::loadFromEnvironment().querySalt, "8charsOK");
}

// Settings::shared() loads once a process: the test must be the first to ask.
class SettingsFreshProcessTest : public SettingsTest {};

TEST_F(SettingsFreshProcessTest, SharedLoadsOnceAndOverrideReplacesIt) {
  setenv("QUILLOR_SETTINGS_FILE", write(kValidFile.dump()).c_str(), 1);
  // The reference is kept so the last check can show that override changed this same object.
  const Settings& first = Settings::shared();
  EXPECT_EQ(first.serverURL, "http://127.0.0.1:9000");

  setenv("QUILLOR_SERVER_URL", "http://changed", 1);
  // Cached: a variable set after the first load is not read.
  EXPECT_EQ(Settings::shared().serverURL, "http://127.0.0.1:9000");

  Settings replacement = first;
  replacement.serverURL = "";
  Settings::override(replacement);
  EXPECT_EQ(Settings::shared().serverURL, "");
  // Same address: override assigned into the cached object rather than making a new one.
  EXPECT_EQ(&Settings::shared(), &first);
}

TEST_F(SettingsTest, RejectsMalformedValuesWithoutEchoingThem) {
  struct Case {
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"query_salt", "abc1234"},                      // 7
      {"query_salt", "abcd12345"},                    // 9
      {"query_salt", "abcd 234"},                     // space
      {"query_salt", "abcd\xc3\xa9""34"},             // non-ASCII
      {"body_salt", "ABCD1234"},                      // 8
      {"body_salt", ""},
      {"analytics_app_key", "0123456789ABCDEF01234567"},  // upper case
      {"analytics_app_key", "0123456789abcdef0123456"},   // 23
      {"analytics_app_key", "0123456789abcdeg01234567"},  // not hex
      {"push_api_key", "AbEbHnUe8223388207WzT72"},        // 23
      {"push_api_key", "AbHzRqZg8002444352YkQ14_"},       // underscore
      {"book_mall_url", "mall.example"},                  // no scheme
      {"book_mall_url", "ftp://mall.example"},
      {"upload_url", "javascript:alert(1)"},
      {"question_script_url", "cdn.example/bundle.js"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    Json file = kValidFile;
    file[c.key] = c.value;
    try {
      Settings::load(write(file.dump()));
      // Reached only when load accepted a malformed value.
      ADD_FAILURE() << "accepted";
    } catch (const SettingsError& e) {
      std::string message = e.what();
      EXPECT_NE(message.find(c.key), std::string::npos) << message;
      // Skipped for the empty value, because searching any string for "" always finds it.
      if (*c.value) {
        // The message must not contain the value, since the salts and keys are secrets.
        EXPECT_EQ(message.find(c.value), std::string::npos) << message;
      }
    }
  }
}

TEST_F(SettingsTest, ReportsUnreadableOrMalformedFiles) {
  // Missing: refused by the existence check before any read.
  EXPECT_THROW(Settings::load((dir / "missing.json").string()), SettingsError);
  EXPECT_THROW(Settings::load(write("{not json")), SettingsError);
  // Valid JSON, but an array rather than an object.
  EXPECT_THROW(Settings::load(write("[1, 2]")), SettingsError);
  Json file = kValidFile;
  file["server_url"] = 5;
  // A number where a string belongs is a type error from parseFile, before validation.
  EXPECT_THROW(Settings::load(write(file.dump())), SettingsError);
}

TEST_F(SettingsTest, HostileFilesAreSettingsErrors) {
  struct Case {
    const char* name;
    std::function<std::string()> make;
    const char* message;  // with <dir> for the folder
  };
  const Case cases[] = {
      {"a folder", [&] { fs::create_directory(dir / "folder.json");
                         // A folder passes the existence check but cannot be read as a file, which
                         // gives the "cannot read" message.
                         return (dir / "folder.json").string(); },
       "settings: cannot read <dir>/folder.json"},
      {"a misspelt key", [&] { Json file = kValidFile;
                               file.erase("server_url");
                               // A '1' in place of the 'l': without the unknown-key check, the
                               // server address would just stay empty.
                               file["server_ur1"] = "http://127.0.0.1:9000";
                               return write(file.dump()); },
       "settings: unknown key \"server_ur1\" in <dir>/settings.json"},
      {"bad UTF-8", [&] { return write("{\"server_url\": \"\xff\"}"); },
       "settings: <dir>/settings.json is not a JSON object"},
      {"nested 30000 deep", [&] { return write(std::string(30000, '[') + std::string(30000, ']')); },
       "settings: <dir>/settings.json is not a JSON object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string expected = c.message;
    // 5 is the length of "<dir>", which is replaced by the real folder path.
    expected.replace(expected.find("<dir>"), 5, dir.string());
    try {
      Settings::load(c.make());
      ADD_FAILURE() << "no error";
    } catch (const SettingsError& e) {
      EXPECT_EQ(std::string(e.what()), expected);
    }
  }
}

TEST_F(SettingsTest, LocalVideoFilesAreOffUnlessTheFileOrTheEnvironmentTurnsThemOn) {
  EXPECT_FALSE(Settings::load(write(kValidFile.dump())).allowLocalVideoFiles);
  Json file = kValidFile;
  file["allow_local_video_files"] = true;
  EXPECT_TRUE(Settings::load(write(file.dump())).allowLocalVideoFiles);
  file["allow_local_video_files"] = "yes";
  // A string where a boolean belongs is refused, not read as true.
  EXPECT_THROW(Settings::load(write(file.dump())), SettingsError);

  // In the environment, "on" is not one of the accepted spellings.
  expectSwitchFromEnvironment("QUILLOR_ALLOW_LOCAL_VIDEO_FILES", &Settings::allowLocalVideoFiles, "on");
}

TEST_F(SettingsTest, TheWebEngineStartsWhenIdleUnlessTheFileOrTheEnvironmentTurnsItOff) {
  EXPECT_TRUE(Settings::load(write(kValidFile.dump())).startWebEngineWhenIdle);
  Json file = kValidFile;
  file["start_web_engine_when_idle"] = false;
  EXPECT_FALSE(Settings::load(write(file.dump())).startWebEngineWhenIdle);
  file["start_web_engine_when_idle"] = 0;
  // 0 is a JSON number, not a boolean, so the file refuses it even though the variable accepts
  // "0".
  EXPECT_THROW(Settings::load(write(file.dump())), SettingsError);

  expectSwitchFromEnvironment("QUILLOR_START_WEB_ENGINE_WHEN_IDLE", &Settings::startWebEngineWhenIdle, "yes");
}

TEST_F(SettingsTest, ThePictureLimitIs25MegapixelsUnlessTheFileOrTheEnvironmentSetsACount) {
  EXPECT_EQ(Settings::load(write(kValidFile.dump())).maxPicturePixels, 25000000u);
  // The project's own file leaves the limit at its default.
  EXPECT_EQ(Settings::load(QUILLOR_DEFAULT_SETTINGS_FILE).maxPicturePixels, 25000000u);
  Json file = kValidFile;
  file["max_picture_pixels"] = 4096;
  EXPECT_EQ(Settings::load(write(file.dump())).maxPicturePixels, 4096u);
  // Refused in turn: zero; a negative number; 2.5e7, which is a float though whole; a numeric
  // string; a boolean.
  for (Json refused : {Json(0), Json(-1), Json(2.5e7), Json("25000000"), Json(true)}) {
    SCOPED_TRACE(refused.dump());
    file["max_picture_pixels"] = refused;
    EXPECT_THROW(Settings::load(write(file.dump())), SettingsError);
  }

  setenv("QUILLOR_SETTINGS_FILE", write(kValidFile.dump()).c_str(), 1);
  setenv("QUILLOR_MAX_PICTURE_PIXELS", "120", 1);
  // The variable overrides the file's default without any JSON typing: "120" is parsed as decimal
  // digits.
  EXPECT_EQ(Settings::loadFromEnvironment().maxPicturePixels, 120u);
  // Empty, zero, a sign, an exponent, spaces, and a 19-digit number past parseCount's 18-digit
  // limit all throw.
  for (const char* refused : {"", "0", "-5", "12e6", "25 000 000", "9999999999999999999"}) {
    SCOPED_TRACE(refused);
    setenv("QUILLOR_MAX_PICTURE_PIXELS", refused, 1);
    EXPECT_THROW(Settings::loadFromEnvironment(), SettingsError);
  }
}

TEST_F(SettingsTest, PictureMemoryLimitsAre64And160MiBUnlessTheFileOrTheEnvironmentSetsACount) {
  Settings defaults = Settings::load(write(kValidFile.dump()));
  // 64 << 20 = 67108864 and 160 << 20 = 167772160.
  EXPECT_EQ(defaults.pictureMemoryCacheBytes, 67108864u);
  EXPECT_EQ(defaults.pictureMemoryWarningBytes, 167772160u);
  Json file = kValidFile;
  file["picture_memory_cache_bytes"] = 1000;
  file["picture_memory_warning_bytes"] = 2000;
  Settings read = Settings::load(write(file.dump()));
  EXPECT_EQ(read.pictureMemoryCacheBytes, 1000u);
  EXPECT_EQ(read.pictureMemoryWarningBytes, 2000u);
  for (const char* key : {"picture_memory_cache_bytes", "picture_memory_warning_bytes"}) {
    // Each refusal is tried on one key at a time, starting from the valid file, so the other key
    // cannot cause the throw.
    for (Json refused : {Json(0), Json(-1), Json("1000")}) {
      SCOPED_TRACE(std::string(key) + " " + refused.dump());
      Json bad = kValidFile;
      bad[key] = refused;
      EXPECT_THROW(Settings::load(write(bad.dump())), SettingsError);
    }
  }

  setenv("QUILLOR_SETTINGS_FILE", write(kValidFile.dump()).c_str(), 1);
  setenv("QUILLOR_PICTURE_MEMORY_CACHE_BYTES", "4096", 1);
  setenv("QUILLOR_PICTURE_MEMORY_WARNING_BYTES", "8192", 1);
  EXPECT_EQ(Settings::loadFromEnvironment().pictureMemoryCacheBytes, 4096u);
  // Each load reads both variables; the two fields are checked on separate loads.
  EXPECT_EQ(Settings::loadFromEnvironment().pictureMemoryWarningBytes, 8192u);
  setenv("QUILLOR_PICTURE_MEMORY_CACHE_BYTES", "0", 1);
  // Zero is refused from the environment just as it is from the file.
  EXPECT_THROW(Settings::loadFromEnvironment(), SettingsError);
}

TEST_F(SettingsTest, ValidateNamesTheField) {
  Settings s = Settings::load(write(kValidFile.dump()));
  // Set after loading, so only validate() can catch it; load() would have thrown earlier.
  s.pushApiKey = "x";
  auto error = s.validate();
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->domain, kSettingsErrorDomain);
  // The failing field is given in userInfo under "key", separate from the message text.
  EXPECT_EQ(error->userInfo["key"], "push_api_key");
}

}  // namespace
}  // namespace fnd
