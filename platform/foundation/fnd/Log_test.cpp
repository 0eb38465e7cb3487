/*
 * Tests for the log and its redaction. Captured lines must arrive redacted and in order, and
 * uncaptured ones must reach standard error behind a stamp. Redaction of free text, JSON values
 * and JSON heads is checked against tables of inputs and exact expected outputs. LogCapture is how
 * most tests read log() output: while a capture is alive it takes the lines instead of standard
 * error. The tables also pin the spacing, quoting and separators kept around each hidden value, so
 * any change to the redaction rules shows up as a failing case.
 */
#include "fnd/Log.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace fnd {
namespace {

TEST(LogTest, CapturedLinesAreRedactedAndInOrder) {
  LogCapture outer;
  log("first");
  {
    // While alive, this capture takes every line and the outer one sees none of them.
    LogCapture inner;
    // The token's value is hidden, but plain "code" (the envelope status) keeps its value 99999.
    log("/parent/user/login jsonDict:{\"token\":\"abc\",\"code\":99999}");
    EXPECT_EQ(inner.lines(),
              (std::vector<std::string>{"/parent/user/login jsonDict:{\"token\":\"<redacted>\",\"code\":99999}"}));
  }
  log("third");
  // Once inner is destroyed, lines return to outer; the line logged during inner's life never
  // reaches it.
  EXPECT_EQ(outer.lines(), (std::vector<std::string>{"first", "third"}));
}

TEST(LogTest, UncapturedLinesGoToStandardErrorWithAStamp) {
  // No LogCapture is alive in this test, so the line goes to standard error with its stamp.
  testing::internal::CaptureStderr();
  log("hello password=hunter2");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("hello password=<redacted>\n"), std::string::npos) << err;
  EXPECT_EQ(err.find("hunter2"), std::string::npos);
  // The distance from "hello" to the end equals the redacted line plus its newline, so nothing
  // follows the line.
  EXPECT_EQ(err.size() - err.find("hello"), std::string("hello password=<redacted>\n").size());
  // More than 20 bytes must come before the text; that is room for the time stamp.
  EXPECT_GT(err.find("hello"), 20u) << "time stamp first: " << err;
}

// A line that must not hold its caller is written from a thread of its own, redacted as any,
// and what comes after it on that thread follows it.
TEST(LogTest, ALineLoggedWithinABoundIsWrittenAndFollowedByWhatComesAfter) {
  LogCapture capture;
  bool after = false;
  // The 30-second bound is ample, so true is expected. True means both the line and `andThen`
  // finished, which lets the capture and `after` be checked right away.
  EXPECT_TRUE(logWithin("last words token=abc", std::chrono::seconds(30), [&] { after = true; }));
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"last words token=<redacted>"}));
  EXPECT_TRUE(after);
}

// Keys are matched in any case ("Password") and inside longer names ("newPwd", "access_token"). A
// secret key holding an object ("secret") loses the whole object.
TEST(LogTest, RedactedJsonHidesSecretFieldsAtAnyDepth) {
  Json value = {
      {"code", 99999},
      {"data",
       {{"token", "t0k"},
        {"user", {{"userName", "王"}, {"Password", "p"}, {"newPwd", "n"}}},
        {"list", Json::array({{{"access_token", "a"}, {"id", 1}}})},
        {"secret", {{"nested", "x"}}}}},
      {"msg", "ok"},
      {"vqparam", "ABCDEF"},
  };
  Json expected = {
      {"code", 99999},
      {"data",
       {{"token", kRedacted},
        {"user", {{"userName", "王"}, {"Password", kRedacted}, {"newPwd", kRedacted}}},
        {"list", Json::array({{{"access_token", kRedacted}, {"id", 1}}})},
        {"secret", kRedacted}}},
      {"msg", "ok"},
      {"vqparam", "ABCDEF"},
  };
  // redacted() must be exactly the compact dump of redactedValue().
  EXPECT_EQ(redactedValue(value), expected);
  EXPECT_EQ(redacted(value), expected.dump());
}

TEST(LogTest, RedactedJsonMasksMobileNumbers) {
  struct Case {
    Json in;
    Json out;
  };
  // A numeric 13812345678 comes out as masked text. "138" is too short to keep 3 and 4 characters
  // while hiding any, so it becomes "****". Null stays null.
  const Case cases[] = {
      {{{"mobile", "13812345678"}}, {{"mobile", "138****5678"}}},
      {{{"data", {{"user", {{"MOBILE", 13812345678}}}}}}, {{"data", {{"user", {{"MOBILE", "138****5678"}}}}}}},
      {{{"mobile", "138"}}, {{"mobile", "****"}}},
      {{{"mobile", nullptr}}, {{"mobile", nullptr}}},
      // Any eleven-digit mobile number is masked, whatever its key.
      {{{"mobiles", "13812345678"}}, {{"mobiles", "138****5678"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(redactedValue(c.in), c.out) << c.in.dump();
}

TEST(LogTest, RedactedTextTable) {
  struct Case {
    const char* in;
    const char* out;
  };
  // In the "mobile=12345678" case, "123" and "5678" stay and "****" goes between. Seven digits
  // become "****". "mobileCode" is neither secret nor the mobile key. An escaped quote does not
  // end the value, and an unterminated value is hidden to the end. A key with no "=" or ":" after
  // it, or "token=" with nothing after, is left as written.
  const Case cases[] = {
      {"no secrets here", "no secrets here"},
      {"GET /a?mobile=138&token=abc123&x=1", "GET /a?mobile=****&token=<redacted>&x=1"},
      {"POST /login mobile=13812345678&password=p", "POST /login mobile=138****5678&password=<redacted>"},
      {R"({"mobile":"13812345678","code":1})", R"({"mobile":"138****5678","code":1})"},
      {R"({"Mobile": 13812345678})", R"({"Mobile": 138****5678})"},
      {"mobile=12345678", "mobile=123****5678"},
      {"mobile=1234567", "mobile=****"},
      {"mobileCode=6", "mobileCode=6"},
      {"oldPassword=a1 newPassword=b2", "oldPassword=<redacted> newPassword=<redacted>"},
      {R"({"token":"a\"b","n":1})", R"({"token":"<redacted>","n":1})"},
      {R"({"token": "x", "pwd": 12345})", R"({"token": "<redacted>", "pwd": <redacted>})"},
      {R"({'client_secret': 'zz'})", R"({'client_secret': '<redacted>'})"},
      {"Authorization: Bearer abc.def\nnext", "Authorization: <redacted>\nnext"},
      {"Cookie: a=1; b=2", "Cookie: <redacted>"},
      {"query_salt=q7Lm2xPa", "query_salt=<redacted>"},
      {"token expired, please sign in", "token expired, please sign in"},
      {"token=", "token="},
      {R"({"token":"unterminated)", R"({"token":"<redacted>)"},
      {"登录 token=好的 结束", "登录 token=<redacted> 结束"},
      {"Token = a, MOBILE =13812345678", "Token = <redacted>, MOBILE =138****5678"},
      {"mobile phone, token; pwd", "mobile phone, token; pwd"},
      {"Mobile: 1234567", "Mobile: ****"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(redactedText(c.in), c.out) << c.in;
  }
}

// Case and the separators "_" and "-" are ignored ("body_salt", "set-cookie"). "userID" and
// "channel_id" are not secrets.
TEST(LogTest, SecretKeyNames) {
  for (const char* key : {"token", "userToken", "PASSWORD", "passwd", "pwd", "apiSecret",
                          "body_salt", "set-cookie", "Authorization"}) {
    EXPECT_TRUE(isSecretKey(key)) << key;
  }
  for (const char* key : {"mobile", "userID", "vqparam", "code", "msg", "channel_id"}) {
    EXPECT_FALSE(isSecretKey(key)) << key;
  }
}

TEST(LogTest, RedactedTextShapesTable) {
  struct Case {
    const char* shape;
    const char* in;
    const char* out;
  };
  // A value nested as escaped JSON inside a JSON string is still found. "verify_code" is hidden
  // while the bare "code=200" beside it stays. Only the digit runs these rows expect are masked:
  // the one after "86" is, while the id and the other long numbers keep every digit.
  const Case cases[] = {
      {"JSON held in a JSON string", R"({"data":"{\"token\":\"t0k\",\"n\":1}"})",
       R"({"data":"{\"token\":\"<redacted>\",\"n\":1}"})"},
      {"key=value text", "note: retry with password=hunter2 soon",
       "note: retry with password=<redacted> soon"},
      {"SMS code", R"({"smsCode":"482913","code":0})", R"({"smsCode":"<redacted>","code":0})"},
      {"verification code, snake case", "verify_code=7731&code=200",
       "verify_code=<redacted>&code=200"},
      {"session id", "sessionId=9f8e7d; path=/", "sessionId=<redacted>; path=/"},
      {"access key", R"({"accessKey":"AKIA123","accessKeyId":"x"})",
       R"({"accessKey":"<redacted>","accessKeyId":"<redacted>"})"},
      {"signature", "GET /up?sign=ab12&signature=cd34&e=1",
       "GET /up?sign=<redacted>&signature=<redacted>&e=1"},
      {"mobile number", R"({"mobile":"13812345678"})", R"({"mobile":"138****5678"})"},
      {"mobile number with country code", "tel 8613812345678.", "tel 86138****5678."},
      {"mobile number as a number", R"({"mobile":13812345678})", R"({"mobile":138****5678})"},
      {"other numbers stay", "id=12345678901 at 1767225600000 code 10086",
       "id=12345678901 at 1767225600000 code 10086"},
      {"envelope code stays", R"({"code":30001,"msg":"验证码错误"})",
       R"({"code":30001,"msg":"验证码错误"})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(redactedText(c.in), c.out) << c.shape;
  }
}

// Text values are redacted as text: "raw" holds JSON and "url" a query. "phone" is not the mobile
// key, yet its number is masked inside the text. The numeric mobile comes out as a masked string.
TEST(LogTest, RedactedValueLooksInsideTextAndMasksNumbers) {
  Json value = {
      {"code", 0},
      {"data",
       {{"raw", R"({"token":"t0k","id":1})"},
        {"url", "https://x/cb?session_id=s1&a=2"},
        {"mobile", 13812345678},
        {"phone", "13987654321"}}},
  };
  Json expected = {
      {"code", 0},
      {"data",
       {{"raw", R"({"token":"<redacted>","id":1})"},
        {"url", "https://x/cb?session_id=<redacted>&a=2"},
        {"mobile", "138****5678"},
        {"phone", "139****4321"}}},
  };
  EXPECT_EQ(redactedValue(value), expected);
}

TEST(LogTest, RedactingAValueOfAnyDepthKeepsTheStack) {
  Json deep = Json::array();
  // Each step wraps the previous array in a new one-element array, making the input 30000 levels
  // deep.
  for (int i = 0; i < 30000; ++i) deep = Json::array({std::move(deep)});
  Json out = redactedValue(deep);
  // The first 128 levels are kept; what lies deeper is hidden whole.
  const Json* level = &out;
  for (int i = 0; i < 128; ++i) {
    ASSERT_TRUE(level->is_array()) << i;
    level = &(*level)[0];
  }
  // At depth 128 the value is the redacted text, not a further array.
  EXPECT_EQ(*level, kRedacted);
}

TEST(LogTest, NewSecretKeyNames) {
  for (const char* key : {"smsCode", "sms_code", "verifyCode", "verificationCode", "authCode",
                          "captcha", "sessionId", "SESSION-ID", "accessKey", "access_key_id",
                          "signature", "sign", "privateKey", "sid", "otp", "vcode"}) {
    EXPECT_TRUE(isSecretKey(key)) << key;
  }
  // "sign", "sid" and "code" count only as whole keys, so "designer", "signIn", "sidebar",
  // "errcode" and "codes" stay.
  for (const char* key : {"code", "errcode", "designer", "signIn", "mobile", "sidebar", "codes"}) {
    EXPECT_FALSE(isSecretKey(key)) << key;
  }
}

TEST(LogTest, RedactedHeadIsTheRedactedTextCutAtTheLimit) {
  const Json value = {{"list", {1, {{"pwd", "p"}}}},
                      {"mobile", 13812345678LL},
                      {"note", "token=abc&x=1"},
                      {"token", "s3"}};
  // The keys come out in sorted order. The mobile number is written as masked text and the note as
  // redacted text.
  const std::string whole =
      R"({"list":[1,{"pwd":"<redacted>"}],"mobile":"138****5678",)"
      R"("note":"token=<redacted>&x=1","token":"<redacted>"})";
  struct Case {
    std::size_t limit;
    std::string text;
    bool truncated;
  };
  // A cut may fall inside a mask, but the head is always taken from the redacted text, so no
  // hidden byte shows. Limit 0 gives empty text that is truncated. Only a limit of whole.size() or
  // more clears `truncated`.
  const Case cases[] = {
      {0, "", true},
      {10, R"({"list":[1)", true},
      {25, R"({"list":[1,{"pwd":"<redac)", true},           // inside a secret's mask
      {45, R"({"list":[1,{"pwd":"<redacted>"}],"mobile":"13)", true},  // inside a mobile number
      {whole.size() - 1, whole.substr(0, whole.size() - 1), true},
      {whole.size(), whole, false},
      {100000, whole, false},
  };
  for (const auto& c : cases) {
    RedactedHead head = redactedHead(value, c.limit);
    EXPECT_EQ(head.text, c.text) << c.limit;
    EXPECT_EQ(head.truncated, c.truncated) << c.limit;
  }
  EXPECT_EQ(redacted(value), whole);
  // An empty array fits in full; an empty object cut at 1 keeps only its "{".
  EXPECT_EQ(redactedHead(Json::array(), 10).text, "[]");
  EXPECT_EQ(redactedHead(Json::object(), 1).text, "{");
}

// The objects of a list repeat their keys: each object's are judged alike, and every text is
// written as the JSON writer writes it (escaped, a broken UTF-8 byte replaced).
TEST(LogTest, RedactedHeadTreatsEveryObjectOfAListAlike) {
  // "12345678" becomes "123****5678" and 13912345678 becomes "139****5678". A null mobile stays
  // null, while a null token is still redacted.
  const Json list = {
      {{"MOBILE", "12345678"}, {"token", "a"}, {"name", "x\"y\n"}},
      {{"MOBILE", 13912345678LL}, {"token", "b"}, {"name", "\xff"}},
      {{"MOBILE", nullptr}, {"token", nullptr}},
  };
  // The broken byte "\xff" is written as the three replacement bytes shown here.
  const std::string whole =
      R"([{"MOBILE":"123****5678","name":"x\"y\n","token":"<redacted>"},)"
      R"({"MOBILE":"139****5678","name":")" "\xEF\xBF\xBD" R"(","token":"<redacted>"},)"
      R"({"MOBILE":null,"token":"<redacted>"}])";
  // The head with room to spare must equal redacted(), so both writers give the same text.
  EXPECT_EQ(redactedHead(list, 1000).text, whole);
  EXPECT_EQ(redacted(list), whole);
}

}  // namespace
}  // namespace fnd
