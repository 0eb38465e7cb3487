/*
 * Starts a real DemoServer on a manual clock and drives it over HTTP with cpp-httplib. The tests
 * cover fault injection on a drawn resource route, the upload token and upload endpoint, the
 * avatar change, and the user-info menu variants. The fixture builds the signed query string the
 * server checks and uploads through a multipart form. Some checks call server->profile() directly
 * to get reference bytes or replies in-process.
 */
#include "tools/demo-server/DemoProfile.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include "fnd/Clock.h"
#include "fnd/Digest.h"
#include "tools/demo-server/DemoServer.h"

namespace {

constexpr const char* kProfileQuerySalt = "T3stSalt";
constexpr const char* kProfileToken = "demo-7f3a9c2e41b84d6f";  // 李静's seeded sign-in

// A server with the demo data, and a client that signs as the app does.
class DemoProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fixes the clock before the server exists, so token expiry times are predictable and match
    // the expected timestamp in the upload test.
    fnd::useManualClock();
    DemoServer::Options options;
    options.settings.querySalt = kProfileQuerySalt;
    options.settings.bodySalt = "B0dySa1t9";
    server = std::make_unique<DemoServer>(std::move(options));
    ASSERT_GT(server->start(), 0);
  }

  httplib::Client client() const {
    httplib::Client c("127.0.0.1", server->port());
    // Turns off the client's URL encoding so the already-encoded query, including its %20s, goes
    // out exactly as it was signed.
    c.set_url_encode(false);
    return c;
  }
  // A signed GET of `path` for the parent of `token`.
  fnd::Json signedGet(const std::string& path, const std::string& token = kProfileToken) const {
    const std::string query =
        "appName=DODorudo&appVersion=1.2.0&buildVersion=15&channel=App%20Store&deviceId=&"
        "deviceType=iPhone%206&deviceVersion=9.3&packageName=com.orvane.quillor.parent&"
        "platform=iOS&source=rAZIDIzidiv&token=" + token + "&version=120";
    // vqparam is the digest of the query text plus the query salt; any change to the query after
    // signing would break the match.
    auto result = client().Get(path + "?" + query + "&vqparam=" +
                               fnd::md5Hex(query + kProfileQuerySalt, true));
    // A failed request or an unparsable body becomes null JSON instead of throwing, because parse
    // is called with exceptions off.
    return result ? fnd::Json::parse(result->body, nullptr, false) : fnd::Json();
  }
  httplib::Result uploadFile(const std::string& token, const std::string& key,
                             const std::string& bytes) const {
    httplib::MultipartFormDataItems items = {{"token", token, "", ""},
                                             {"key", key, "", ""},
                                             {"file", bytes, key, "application/octet-stream"}};
    return client().Post("/storage/upload", items);
  }

  std::unique_ptr<DemoServer> server;
};

TEST_F(DemoProfileTest, AResourceRouteServesBytesWithTheirTypeAndStatusAndTakesFaults) {
  struct Case {
    const char* name;
    std::optional<DemoFault> fault;
    bool answered;
    int status;
    std::string type;
    std::size_t bytes;  // 0: the whole icon
  };
  // The icon is fetched in-process as the reference that every HTTP answer is compared with.
  const std::string icon = server->profile().menuIcon().body;
  ASSERT_TRUE(icon.starts_with("\x89PNG"));
  // Per fault: a status fault keeps the PNG body, malformed cuts it to half its length, code swaps
  // the body for a JSON envelope, and drop leaves the client with no response.
  const Case cases[] = {
      {"plain", std::nullopt, true, 200, "image/png", 0},
      {"status", DemoFault::status(503), true, 503, "image/png", 0},
      {"malformed", DemoFault::malformed(), true, 200, "image/png", icon.size() / 2},
      {"code", DemoFault::code(30001, "忙"), true, 200, "application/json; charset=utf-8", 0},
      {"drop", DemoFault::drop(), false, 0, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.fault) server->setFault("/resources/menu/mall@2x.png", *c.fault);
    // No signature, no common parameters.
    auto result = client().Get("/resources/menu/mall@2x.png");
    // Cleared right after each request so the next case starts from an unfaulted route.
    server->clearFault("/resources/menu/mall@2x.png");
    ASSERT_EQ(static_cast<bool>(result), c.answered);
    if (!result) continue;
    EXPECT_EQ(result->status, c.status);
    EXPECT_EQ(result->get_header_value("Content-Type"), c.type);
    if (c.type == "image/png") {
      EXPECT_EQ(result->body, icon.substr(0, c.bytes ? c.bytes : icon.size()));
    } else {
      EXPECT_EQ(fnd::Json::parse(result->body), fnd::Json::parse(R"({"code":30001,"msg":"忙"})"));
    }
  }
  auto missing = client().Get("/files/nothing-here");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
  EXPECT_EQ(server->requestLog().back().path, "/files/nothing-here");
}

TEST_F(DemoProfileTest, TheUploadEndpointTakesOnlyItsOwnTokensAndServesTheFileBack) {
  auto token = signedGet("/parent/user/get-qiniu-token");
  ASSERT_EQ(token["code"], 99999) << token.dump();
  const std::string domain = token["data"]["domainName"];
  EXPECT_EQ(domain, server->baseURL() + "/files");
  // Expiry is the manual clock's second plus the 3600-second lifetime.
  EXPECT_EQ(token["data"]["expiredTimeStamp"], 1767225600.0 + 3600);
  const std::string uploadToken = token["data"]["token"];
  // Leads with the JPEG signature bytes so the served copy must come back typed image/jpeg.
  const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "picture";

  struct Case {
    const char* name;
    std::string token;
    std::string key;
    int status;
  };
  // Token problems come back 401 even with a valid key, because upload() checks the token first;
  // the key cases use a real token so that only isSafeKey() refuses them.
  const Case refusals[] = {
      {"wrong token", "up-forged", "100284_a", 401},
      {"no token", "", "100284_a", 401},
      {"key leaving the store", uploadToken, "../x", 400},
      {"key with a folder", uploadToken, "a/b", 400},
      {"empty key", uploadToken, "", 400},
      {"key too long", uploadToken, std::string(129, 'k'), 400},
      {"key with a space", uploadToken, "100284 a", 400},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.name);
    auto result = uploadFile(c.token, c.key, jpeg);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status);
    // After every refusal the would-be key still answers 404, so nothing was stored.
    EXPECT_EQ(client().Get("/files/100284_a")->status, 404);
  }

  auto stored = uploadFile(uploadToken, "100284_2026010108000_17", jpeg);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->status, 200);
  EXPECT_EQ(fnd::Json::parse(stored->body),
            (fnd::Json{{"key", "100284_2026010108000_17"}, {"hash", fnd::md5Hex(jpeg, false)}}));
  auto served = client().Get("/files/100284_2026010108000_17");
  ASSERT_TRUE(served);
  EXPECT_EQ(served->status, 200);
  EXPECT_EQ(served->get_header_value("Content-Type"), "image/jpeg");
  EXPECT_EQ(served->body, jpeg);
  // The log keeps the form's fields, the token masked.
  EXPECT_EQ(server->requestLog().back().path, "/files/100284_2026010108000_17");
  // Second from last because the GET of the file was logged after the upload.
  auto logged = server->requestLog().at(server->requestLog().size() - 2);
  EXPECT_EQ(logged.body, (fnd::Json{{"key", "100284_2026010108000_17"}, {"token", "***"}}));

  // An hour later the token no longer works.
  fnd::useManualClock(1767225600.0 + 3601);
  auto late = uploadFile(uploadToken, "100284_late", jpeg);
  ASSERT_TRUE(late);
  EXPECT_EQ(late->status, 401);
}

TEST_F(DemoProfileTest, TheAvatarChangesOnlyToAFileOfTheStorage) {
  auto token = signedGet("/parent/user/get-qiniu-token");
  const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "face";
  // The file must be stored first, since modifyInfo() accepts only addresses whose key the storage
  // can find.
  ASSERT_EQ(uploadFile(token["data"]["token"], "100284_face", jpeg)->status, 200);
  const std::string kept = server->baseURL() + "/files/100284_face";
  struct Case {
    const char* name;
    fnd::Json body;
    int code;
  };
  // 10003 comes back for an address on another host, an unknown key or no address at all; 99999 is
  // success.
  const Case cases[] = {
      {"elsewhere", {{"headphoto", "http://evil.example/files/100284_face"}}, 10003},
      {"not kept", {{"headphoto", server->baseURL() + "/files/none"}}, 10003},
      {"no address", fnd::Json::object(), 10003},
      {"kept", {{"headphoto", kept}}, 99999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto reply = server->profile().modifyInfo(kProfileToken, c.body);
    auto envelope = fnd::Json::parse(reply.body);
    EXPECT_EQ(envelope["code"], c.code);
    if (c.code == 99999) {
      EXPECT_EQ(envelope["data"]["headPhoto"], kept);
      EXPECT_EQ(envelope["data"]["userName"], "李静");
    }
  }
  // The change persists in the account, not just in the reply.
  EXPECT_EQ((*server->accounts().userOfToken(kProfileToken))["headPhoto"], kept);
  // An unknown sign-in token gives 20003 before the body is looked at.
  EXPECT_EQ(fnd::Json::parse(server->profile().modifyInfo("nobody", cases[3].body).body)["code"], 20003);
}

TEST_F(DemoProfileTest, UserInfoCarriesTheMenuVariantAndTheDrawnAvatar) {
  auto info = signedGet("/parent/user/get-user-info");
  ASSERT_EQ(info["code"], 99999) << info.dump();
  const std::string avatar = server->baseURL() + "/resources/avatars/100284.png";
  EXPECT_EQ(info["data"]["userInfo"]["headPhoto"], avatar);
  EXPECT_EQ(info["data"]["menu"],
            fnd::Json::parse(R"([{"extID":1,"hasNew":0,"title":"Fennimo商城","txt":"","url":")" +
                             server->baseURL() + R"(/page/ToMall.aspx","icon":")" + server->baseURL() +
                             R"(/resources/menu/mall@2x.png"}])"));
  auto picture = client().Get("/resources/avatars/100284.png");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
  EXPECT_TRUE(picture->body.starts_with("\x89PNG"));
  // Refused: an empty id, a non-digit id, and "12.png.png", whose id "12.png" contains a dot.
  for (const char* path : {"/resources/avatars/.png", "/resources/avatars/12a.png", "/resources/avatars/12.png.png"}) {
    auto refused = client().Get(path);
    ASSERT_TRUE(refused) << path;
    EXPECT_EQ(refused->status, 404) << path;
  }

  server->profile().setMenu(DemoProfile::Menu::Empty);
  EXPECT_EQ(signedGet("/parent/user/get-user-info")["data"]["menu"], fnd::Json::array());
  server->profile().setMenu(DemoProfile::Menu::Missing);
  // Missing drops the key entirely, unlike Empty's empty array.
  EXPECT_FALSE(signedGet("/parent/user/get-user-info")["data"].contains("menu"));
  // A token the accounts do not know, here "revoked", gets the sign-in-invalid code.
  EXPECT_EQ(signedGet("/parent/user/get-user-info", "revoked")["code"], 20003);
}

}  // namespace
