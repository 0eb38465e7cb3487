/*
 * Tests of QLUploadService, run over the fixture's recording transport with a manual clock and a
 * signed-in parent. Each test starts an upload, answers the token request or the upload exchanges
 * by hand, and then checks three things: the completions collected in `events`, the token file on
 * disk, and the form fields sent. SetUp points the settings' upload address at the test endpoint
 * and routes the service through the transport. TearDown stops any running upload and fails
 * pending token requests, so their completions still land in this test's events.
 */
#include "core/services/QLUploadService.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "core/model/QLUploadModel.h"
#include "core/model/QLUser.h"
#include "core/net/SimRequestTestFixture.h"
#include "core/services/QLUserService.h"
#include "fnd/AtomicFile.h"
#include "fnd/Clock.h"
#include "fnd/DispatchQueue.h"
#include "fnd/Paths.h"
#include "gfx/Image.h"
#include "upload/UploadClient.h"

namespace {

using fnd::Json;

// uploads() selects exchanges by exact equality with this URL, so the settings value set in SetUp
// must match it character for character.
constexpr const char* kUploadServiceEndpoint = "http://storage.test/up";
// 2026-01-01 08:00:00.25 in Beijing.
constexpr double kUploadServiceNow = 1767225600.25;
// A token reply as the cases expect it. Its token "fresh" and its domain are what the stored file
// and the reported addresses are checked against, and its expiry lies past the fixed time.
const char* const kUploadServiceTokenReply =
    R"({"code":99999,"data":{"token":"fresh","domainName":"http://files.test","expiredTimeStamp":1767229200}})";

// The service over the recording transport (token requests and uploads alike), at a fixed
// time, with 李静 signed in; `events` lists each completion as "INDEX ADDRESS" or "INDEX nil".
class QLUploadServiceTest : public SimRequestTestFixture {
 protected:
  // The base fixture goes first because it provides transport_ and the home folder. The settings
  // override comes before setTransport so the service's first upload already sees the test
  // endpoint.
  void SetUp() override {
    SimRequestTestFixture::SetUp();
    fnd::Settings settings = fnd::Settings::shared();
    settings.uploadURL = kUploadServiceEndpoint;
    fnd::Settings::override(settings);
    QLUploadService::setTransport(transport_);
    auto user = std::make_shared<QLUser>();
    user->setUserID("100284");
    user->setToken("c0ffee");
    // Token requests carry the signed-in parent's token (the sign-out test checks "token=beef"),
    // and an upload reports only to the sign-in it began under, so a failed sign-in here would
    // silence every test.
    EXPECT_TRUE(QLUserService::sharedUserService().userWantLogin(user));
  }
  void TearDown() override {
    // Cancelled files report nothing, so any upload still running can add no event after this
    // point.
    QLUploadService::sharedInstance().cancelUpload();
    // A token request still on its way would answer into this test's events during the next
    // test: it fails and is heard here, while they live.
    std::size_t tokenRequests = 0;
    for (const auto& exchange : transport_->pending()) {
      // Only token requests: a sign-in may send others (the push service's ids, once an
      // earlier test of the process has bound them).
      if (exchange->url().find("/parent/user/get-qiniu-token?") != std::string::npos) ++tokenRequests;
    }
    const std::size_t heard = events.size();
    transport_->failPending();
    // Each pending token request, once failed, is expected to report one "0 nil". Waiting for that
    // many new events keeps the `this`-capturing completions from running after the fixture is
    // gone.
    EXPECT_TRUE(waitFor([&] { return events.size() >= heard + tokenRequests; }));
    // Delivers whatever the failures posted to the main loop before the transport is reset.
    fnd::RunLoop::main().runUntilIdle();
    // nullptr restores the network for whatever runs after this fixture.
    QLUploadService::setTransport(nullptr);
    SimRequestTestFixture::TearDown();
  }

  // A new image on each call. EachPictureGetsItsOwnKey searches a fresh picture's JPEG in a sent
  // body, so equal pictures must encode to equal bytes.
  static std::shared_ptr<const gfx::Image> picture() {
    return gfx::Image::filled(4, 4, 1, gfx::Color::rgb(200, 40, 40));
  }
  void upload(std::vector<std::shared_ptr<const gfx::Image>> images) {
    QLUploadService::upload(images, kQLUploadTypeAvatar,
                            [this](std::size_t index, const std::optional<std::string>& address) {
                              events.push_back(std::to_string(index) + " " + address.value_or("nil"));
                            });
  }
  // The old domain differs from the reply's, so a reported address shows which token was used. The
  // write is expected to give a false result on success, as TheTokenFolderFollowsANewHome also
  // checks.
  void storeToken(const std::string& token, double expiry) {
    ASSERT_FALSE(fnd::writeFileAtomically(
        QLUploadService::getUploadAddress(kQLUploadTypeAvatar),
        Json{{"token", token}, {"domainName", "http://old.test"}, {"expiredTimeStamp", expiry}}.dump()));
  }
  // A missing file is expected to read as an empty object, which NoTokenMeansOneEmptyCompletion
  // relies on.
  Json storedToken() const {
    return fnd::readJsonObjectFile(QLUploadService::getUploadAddress(kQLUploadTypeAvatar)).values;
  }
  static std::string formValue(const net::FakeTransport::Exchange& exchange, const std::string& name) {
    std::smatch match;
    // Matches the part named `name`, an optional filename, at most one header line, a blank line,
    // then the value up to the next CR. For example, `name="token"\r\n\r\nkept\r\n` gives "kept".
    // "(none)" makes a missing field fail comparisons visibly.
    const std::regex field("name=\"" + name + "\"(?:; filename=\"[^\"]*\")?\r\n(?:[^\r]*\r\n)?\r\n([^\r]*)\r\n");
    return std::regex_search(exchange.body(), match, field) ? match[1].str() : "(none)";
  }
  // Token requests go to the API server, so only uploads remain, in sending order.
  std::vector<std::shared_ptr<net::FakeTransport::Exchange>> uploads() const {
    std::vector<std::shared_ptr<net::FakeTransport::Exchange>> out;
    for (const auto& e : transport_->exchanges()) {
      if (e->url() == kUploadServiceEndpoint) out.push_back(e);
    }
    return out;
  }
  void answerUpload(net::FakeTransport::Exchange& exchange) {
    // Echoing the sent key makes the reported address the domain, a slash and that key.
    exchange.respond(200, "application/json", Json{{"key", formValue(exchange, "key")}}.dump());
    waitFor([&] { return exchange.isAnswered(); });
    fnd::RunLoop::main().runUntilIdle();
  }
  void answerToken(const std::string& body, long status = 200) {
    auto& request = last();
    ASSERT_EQ(request.url().rfind("http://api.test/parent/user/get-qiniu-token?", 0), 0u) << request.url();
    ASSERT_EQ(request.method(), "GET");
    const std::size_t uploadsBefore = uploads().size();
    request.respond(status, "application/json", body);
    // The two possible outcomes of a token answer: a completion (no token) or a new upload (token
    // kept and used).
    ASSERT_TRUE(waitFor([&] { return !events.empty() || uploads().size() > uploadsBefore; }));
  }

  // Initialised with the fixture, before SetUp. Object keys and expiry comparisons both read it.
  fnd::ManualClock& clock = fnd::useManualClock(kUploadServiceNow);
  std::vector<std::string> events;
};

TEST_F(QLUploadServiceTest, AStoredTokenIsUsedUntilItExpires) {
  struct Case {
    const char* name;
    std::optional<std::pair<std::string, double>> stored;  // token, expiry
    bool requestsToken;
  };
  // An expiry equal to the clock still counts as valid; one second before it, or an empty token,
  // asks the server.
  const Case cases[] = {
      {"no file", std::nullopt, true},
      {"one second ahead", std::pair<std::string, double>{"kept", kUploadServiceNow + 1}, false},
      {"expiring now", std::pair<std::string, double>{"kept", kUploadServiceNow}, false},
      {"one second past", std::pair<std::string, double>{"kept", kUploadServiceNow - 1}, true},
      {"empty token", std::pair<std::string, double>{"", kUploadServiceNow + 3600}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without the file a previous case may have left, such as "fresh".
    std::filesystem::remove(QLUploadService::getUploadAddress(kQLUploadTypeAvatar));
    if (c.stored) storeToken(c.stored->first, c.stored->second);
    const std::size_t before = transport_->exchanges().size();
    const std::size_t uploadsBefore = uploads().size();
    events.clear();
    upload({picture()});
    if (c.requestsToken) {
      // Exactly one new exchange: the token request, with no upload before its answer.
      ASSERT_EQ(transport_->exchanges().size(), before + 1);
      ASSERT_NO_FATAL_FAILURE(answerToken(kUploadServiceTokenReply));
      // Kept before the upload went out.
      EXPECT_EQ(storedToken(), Json::parse(R"({"token":"fresh","domainName":"http://files.test","expiredTimeStamp":1767229200.0})"));
    }
    ASSERT_EQ(uploads().size(), uploadsBefore + 1);
    auto sent = uploads().back();
    EXPECT_EQ(formValue(*sent, "token"), c.requestsToken ? "fresh" : "kept");
    answerUpload(*sent);
    // A requested token reports under the reply's domain, a stored one under the stored domain.
    const std::string domain = c.requestsToken ? "http://files.test/" : "http://old.test/";
    EXPECT_EQ(events, std::vector<std::string>{"0 " + domain + formValue(*sent, "key")});
  }
}

TEST_F(QLUploadServiceTest, NoTokenMeansOneEmptyCompletionAndNoUpload) {
  struct Case {
    const char* name;
    long status;
    const char* body;
  };
  const Case cases[] = {
      {"HTTP failure", 500, "{}"},
      {"server refusal", 200, R"({"code":30001,"msg":"busy"})"},
      {"payload is text", 200, R"({"code":99999,"data":"token"})"},
      {"payload is a list", 200, R"({"code":99999,"data":[]})"},
  };
  // No file is stored here, so every case asks for a token.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    upload({picture()});
    ASSERT_NO_FATAL_FAILURE(answerToken(c.body, c.status));
    // Runs anything posted later, so the check sees that exactly one completion came and none
    // followed.
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(events, std::vector<std::string>{"0 nil"});
    EXPECT_TRUE(uploads().empty());
    EXPECT_TRUE(storedToken().empty());
  }
}

TEST_F(QLUploadServiceTest, EachPictureGetsItsOwnKeyAndReportsItsOwnIndex) {
  storeToken("kept", kUploadServiceNow + 60);
  // The null entry is no picture: it is left out, and the others keep their places.
  upload({picture(), nullptr, picture()});
  auto sent = uploads();
  ASSERT_EQ(sent.size(), 2u);
  const std::string first = formValue(*sent[0], "key");
  const std::string second = formValue(*sent[1], "key");
  EXPECT_NE(first, second);
  // User id, then 2026-01-01 08:00 with 25 hundredths (no seconds), then a random number.
  const std::regex pattern("100284_20260101080025_(0|[1-9][0-9]{0,3})");
  EXPECT_TRUE(std::regex_match(first, pattern)) << first;
  EXPECT_TRUE(std::regex_match(second, pattern)) << second;
  // The bytes are the picture's JPEG.
  EXPECT_NE(sent[0]->body().find(picture()->encodeJPEG(1.0)), std::string::npos);

  // Answered in reverse order: events follow the answers, each with its own picture's index.
  answerUpload(*sent[1]);
  answerUpload(*sent[0]);
  EXPECT_EQ(events, (std::vector<std::string>{"2 http://old.test/" + second, "0 http://old.test/" + first}));
}

TEST_F(QLUploadServiceTest, AFailedPictureStopsTheOthers) {
  storeToken("kept", kUploadServiceNow + 60);
  upload({picture(), picture(), picture()});
  auto sent = uploads();
  ASSERT_EQ(sent.size(), 3u);
  // Index 1 fails and reports "1 nil"; the others are cancelled and the client is dropped.
  sent[1]->respond(500, "application/json", "{}");
  waitFor([&] { return !events.empty(); });
  EXPECT_EQ(events, std::vector<std::string>{"1 nil"});
  EXPECT_TRUE(sent[0]->isCancelled());
  EXPECT_TRUE(sent[2]->isCancelled());
  EXPECT_FALSE(QLUploadService::sharedInstance().uploader());
  // Cancelled files must still add nothing once the main loop has run.
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(events, std::vector<std::string>{"1 nil"});
}

TEST_F(QLUploadServiceTest, ASecondUploadStopsTheFirstWithoutAWord) {
  storeToken("kept", kUploadServiceNow + 60);
  upload({picture(), picture()});
  // The first upload's two files are cancelled without a completion; the new one reports index 0.
  upload({picture()});
  auto sent = uploads();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_TRUE(sent[0]->isCancelled());
  EXPECT_TRUE(sent[1]->isCancelled());
  answerUpload(*sent[2]);
  EXPECT_EQ(events, std::vector<std::string>{"0 http://old.test/" + formValue(*sent[2], "key")});
}

TEST_F(QLUploadServiceTest, UploadsGoToTheSettingElseUnderTheServerAddress) {
  EXPECT_EQ(QLUploadService::uploadEndpoint(), kUploadServiceEndpoint);
  fnd::Settings settings = fnd::Settings::shared();
  settings.uploadURL = "";
  fnd::Settings::override(settings);
  // With no upload setting, the upload path is appended to the API server's address.
  EXPECT_EQ(QLUploadService::uploadEndpoint(), "http://api.test/storage/upload");
}

// The token was handed to the parent who signed in: the next parent asks for her own.
TEST_F(QLUploadServiceTest, TheTokenFileIsTheUsersAloneAndGoesWithTheSignOut) {
  upload({picture()});
  ASSERT_NO_FATAL_FAILURE(answerToken(kUploadServiceTokenReply));
  const std::string path = QLUploadService::getUploadAddress(kQLUploadTypeAvatar);
  // Token files sit under the home's library, one per type.
  EXPECT_EQ(path, (home_.path() / "Library/TessalyDB/Upload/1").string());
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // Readable and writable by the user alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Files of two types are written so the sign-out is seen to remove every file in the folder, not
  // just the avatar's.
  storeToken("of another type", kUploadServiceNow + 60);
  ASSERT_FALSE(fnd::writeFileAtomically(QLUploadService::getUploadAddress(7), R"({"token":"seven"})"));
  EXPECT_TRUE(QLUserService::sharedUserService().userWantLogout());
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(std::filesystem::exists(QLUploadService::getUploadAddress(7)));
  // Nobody signed in: the key's user part is empty.
  EXPECT_TRUE(std::regex_match(QLUploadService::objectKey(), std::regex("_20260101080025_[0-9]{1,4}")));

  auto next = std::make_shared<QLUser>();
  next->setUserID("100285");
  next->setToken("beef");
  EXPECT_TRUE(QLUserService::sharedUserService().userWantLogin(next));
  // The new parent has no token file, so her upload asks for one with her own token.
  const std::size_t before = sent();
  upload({picture()});
  ASSERT_EQ(sent(), before + 1);
  EXPECT_NE(last().url().find("/parent/user/get-qiniu-token?"), std::string::npos);
  EXPECT_NE(last().url().find("token=beef"), std::string::npos);
}

// A storage token answered after her sign-out was handed to her: it is neither kept for the
// next parent nor used for an upload, and her upload reports to nobody.
TEST_F(QLUploadServiceTest, ATokenAnsweredAfterHerSignOutIsNeitherKeptNorUsed) {
  for (bool himSignedIn : {false, true}) {
    SCOPED_TRACE(himSignedIn ? "he signed in before the answer" : "nobody signed in");
    auto her = std::make_shared<QLUser>();
    her->setUserID("100284");
    her->setToken("c0ffee");
    EXPECT_TRUE(QLUserService::sharedUserService().userWantLogin(her));
    events.clear();
    upload({picture()});
    // Held by reference so it can be answered after the sign-out.
    auto& tokenRequest = last();
    ASSERT_NE(tokenRequest.url().find("/parent/user/get-qiniu-token?"), std::string::npos);
    EXPECT_TRUE(QLUserService::sharedUserService().userWantLogout());
    if (himSignedIn) {
      auto him = std::make_shared<QLUser>();
      him->setUserID("100285");
      him->setToken("beef");
      EXPECT_TRUE(QLUserService::sharedUserService().userWantLogin(him));
    }
    const std::size_t uploadsBefore = uploads().size();
    tokenRequest.respond(200, "application/json", kUploadServiceTokenReply);
    // The reply is read on the global queue, then delivered on the main one.
    ASSERT_TRUE(fnd::globalQueue().waitUntilIdle(std::chrono::seconds(10)));
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(std::filesystem::exists(QLUploadService::getUploadAddress(kQLUploadTypeAvatar)));
    EXPECT_EQ(uploads().size(), uploadsBefore);
    EXPECT_EQ(events, std::vector<std::string>{});
  }
}

// Each home has its token files under its own library: a home set after the first call
// (as the next test's is) does not write into the folder of one that may be gone.
TEST_F(QLUploadServiceTest, TheTokenFolderFollowsANewHome) {
  // The path is built from the current home on each call.
  EXPECT_EQ(QLUploadService::getUploadAddress(kQLUploadTypeAvatar), (home_ / "Library/TessalyDB/Upload/1").string());
  fnd::Paths::setHome(home_ / "next");
  const std::string path = QLUploadService::getUploadAddress(kQLUploadTypeAvatar);
  fnd::Paths::setHome(home_.path());
  EXPECT_EQ(path, (home_ / "next/Library/TessalyDB/Upload/1").string());
  // The write succeeds, which shows the folders were made under the new home.
  EXPECT_FALSE(fnd::writeFileAtomically(path, R"({"token":"kept"})"));
}

// The storage refusing the token (401) drops it; other failures keep it for the next try.
TEST_F(QLUploadServiceTest, ARefusedTokenIsDroppedAndTheNextUploadAsksForANewOne) {
  struct Case {
    long status;
    bool kept;
  };
  // A 500 keeps the stored token; a 401 removes the file.
  const Case cases[] = {{500, true}, {401, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    events.clear();
    // Each case starts with a valid stored token, so the failure comes from the storage, not the
    // token server.
    storeToken("kept", kUploadServiceNow + 60);
    upload({picture()});
    auto sent = uploads();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(formValue(*sent.back(), "token"), "kept");
    sent.back()->respond(c.status, "application/json", R"({"error":"expired token"})");
    ASSERT_TRUE(waitFor([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<std::string>{"0 nil"});
    EXPECT_EQ(std::filesystem::exists(QLUploadService::getUploadAddress(kQLUploadTypeAvatar)), c.kept);
  }
  const std::size_t before = this->sent();
  // The 401 case, run last, left no file, so this upload asks for a new token.
  upload({picture()});
  ASSERT_EQ(this->sent(), before + 1);
  EXPECT_EQ(last().url().rfind("http://api.test/parent/user/get-qiniu-token?", 0), 0u);
}

}  // namespace
