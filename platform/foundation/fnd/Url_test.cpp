/*
 * Tests of Url parsing, percent escaping and decoding, and IDNA host mapping, each driven by a
 * table of cases run in a loop that streams the input into any failure message. Parse cases check
 * that absoluteString() returns the input unchanged and that each component comes back as written
 * with its escapes kept; queryItems() and percentDecode() are where decoding is checked. The
 * escape tests pair each allowed set with its expected output. One test ties the pieces together:
 * text the parser refuses parses once percentEscape has run with urlAllowed().
 */
#include "fnd/Url.h"

#include <gtest/gtest.h>

namespace fnd {
namespace {

TEST(UrlTest, ParsesComponentsAsWritten) {
  struct Case {
    const char* text;
    const char* scheme;
    const char* host;
    std::optional<int> port;
    const char* path;
    // nullopt means the text has no "?", while "" means a "?" with nothing after it, as in the
    // "/;x?#top" case; fragment follows the same rule with "#".
    std::optional<std::string> query;
    std::optional<std::string> fragment;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080/parent/app/config?a=1&vqparam=AB", "http", "127.0.0.1", 8080,
       "/parent/app/config", "a=1&vqparam=AB", std::nullopt},
      {"quillor://app/behavior?tab=1", "quillor", "app", std::nullopt, "/behavior", "tab=1",
       std::nullopt},
      {"Quillor://app?commentview?userid=%E5%BC%A0", "Quillor", "app", std::nullopt, "",
       "commentview?userid=%E5%BC%A0", std::nullopt},
      {"https://user:pw@example.com/a%20b/;x?#top", "https", "example.com", std::nullopt,
       "/a%20b/;x", "", "top"},
      {"https://example.com:/x", "https", "example.com", std::nullopt, "/x", std::nullopt,
       std::nullopt},
      {"http://[::1]:9/", "http", "[::1]", 9, "/", std::nullopt, std::nullopt},
      {"hybird://method/cmdQueue?json=%7B%7D", "hybird", "method", std::nullopt, "/cmdQueue",
       "json=%7B%7D", std::nullopt},
      {"file:///tmp/a.mp4", "file", "", std::nullopt, "/tmp/a.mp4", std::nullopt, std::nullopt},
      {"mailto:a@b.cn", "mailto", "", std::nullopt, "a@b.cn", std::nullopt, std::nullopt},
      {"/parent/user/login?x=1", "", "", std::nullopt, "/parent/user/login", "x=1", std::nullopt},
      {"page.html#s", "", "", std::nullopt, "page.html", std::nullopt, "s"},
      {"//cdn.example.com/img.png", "", "cdn.example.com", std::nullopt, "/img.png", std::nullopt,
       std::nullopt},
  };
  for (const auto& c : cases) {
    const auto url = Url::parse(c.text);
    // ASSERT ends the test at the first refused text, because the checks after it would
    // dereference an empty optional.
    ASSERT_TRUE(url) << c.text;
    // Parsing never rewrites the text, so a mixed-case scheme or an empty port is kept exactly as
    // given.
    EXPECT_EQ(url->absoluteString(), c.text);
    EXPECT_EQ(url->scheme(), c.scheme) << c.text;
    EXPECT_EQ(url->host(), c.host) << c.text;
    EXPECT_EQ(url->port(), c.port) << c.text;
    EXPECT_EQ(url->path(), c.path) << c.text;
    EXPECT_EQ(url->query(), c.query) << c.text;
    EXPECT_EQ(url->fragment(), c.fragment) << c.text;
  }
  // user() returns the whole userinfo before the "@", password included.
  EXPECT_EQ(Url::parse("https://user:pw@example.com/")->user(), "user:pw");
  // An empty host after "//" is still present, so hasAuthority() is true here; "mailto:x" has no
  // "//" and so no authority.
  EXPECT_TRUE(Url::parse("file:///x")->hasAuthority());
  EXPECT_FALSE(Url::parse("mailto:x")->hasAuthority());
}

// A refused text gives nullopt, never a partial Url. The list covers the empty text, characters a
// URL cannot hold, malformed escapes, a port with letters, above 65535 or beyond int, broken IPv6
// literals, and schemes that start with a digit or contain "_".
TEST(UrlTest, RefusesWhatThePhoneRefuses) {
  for (const char* bad : {
           "",
           "http://example.com/a b",           // space
           "http://example.com/中文",          // non-ASCII
           "http://example.com/%E5%B",         // short escape
           "http://example.com/%zz",           // not hex
           "http://example.com/a%",            // trailing %
           "http://example.com/\"x\"",         // quote
           "http://example.com/<b>",           // angle brackets
           "http://example.com/{x}",           // braces
           "http://example.com/a|b",           // bar
           "http://example.com/a\\b",          // backslash
           "http://example.com/\t",            // control
           "http://exa mple.com/",             // space in host
           "http://example.com:80a/",          // bad port
           "http://example.com:70000/",        // port too large
           "http://example.com:99999999999/",  // port overflow
           "http://[::1/",                     // unclosed literal
           "http://[zz]/",                     // bad literal
           "http://a@b@c/",                    // two user parts
           "http://example.com/a#b#c",         // "#" in fragment
           "http://example.com/a[0]",          // brackets outside the host
           "1http://example.com/",             // bad scheme
           "a_b:c",                            // bad scheme
       }) {
    EXPECT_EQ(Url::parse(bad), std::nullopt) << bad;
  }
}

TEST(UrlTest, QueryItemsAreDecoded) {
  using Items = std::vector<std::pair<std::string, std::optional<std::string>>>;
  // "flag" without "=" gives a nullopt value while "e=" gives "". "%3D" is decoded only after the
  // item is split, so it lands in the value as "=" instead of splitting it. The "+" stays in the
  // key.
  EXPECT_EQ(
      Url::parse("q://h/p?tab=1&name=%E5%BC%A0%E4%B8%89&flag&e=&a+b=c%3Dd")->queryItems(),
      (Items{{"tab", "1"}, {"name", "张三"}, {"flag", std::nullopt}, {"e", ""}, {"a+b", "c=d"}}));
  // A bare "?" and a missing query both give no items, not a single item with an empty key.
  EXPECT_EQ(Url::parse("q://h/p?")->queryItems(), Items{});
  EXPECT_EQ(Url::parse("q://h/p")->queryItems(), Items{});
  // An escape that is not UTF-8 stays as written.
  EXPECT_EQ(Url::parse("q://h/p?x=%FF")->queryItems(), (Items{{"x", "%FF"}}));
}

TEST(UrlTest, PercentEscapesUtf8BytesWithUpperCaseHex) {
  struct Case {
    const char* text;
    const CharacterSet* allowed;
    const char* expected;
  };
  // unreserved() also escapes the sub-delimiters "!*'()". urlQueryAllowed keeps "&", "=", "/" and
  // "?" but escapes "#", which would end the query. urlAllowed keeps "%", so an existing "%20" is
  // not escaped twice. alphanumerics() passes non-ASCII letters through as raw UTF-8 but still
  // escapes the emoji and "-". A byte that is not UTF-8 is escaped as that single byte, whatever
  // the set.
  const Case cases[] = {
      {"a b&c=d/é", &CharacterSet::unreserved(), "a%20b%26c%3Dd%2F%C3%A9"},
      {"张三", &CharacterSet::unreserved(), "%E5%BC%A0%E4%B8%89"},
      {"-_.~!*'()", &CharacterSet::unreserved(), "-_.~%21%2A%27%28%29"},
      {"a b&c=d/?#", &CharacterSet::urlQueryAllowed(), "a%20b&c=d/?%23"},
      {"/a b;c/@:", &CharacterSet::urlPathAllowed(), "/a%20b%3Bc/@:"},
      {"[::1]:80 x", &CharacterSet::urlHostAllowed(), "[::1]:80%20x"},
      {"top section#2", &CharacterSet::urlFragmentAllowed(), "top%20section%232"},
      {"http://h/a b?x=中#f%20", &CharacterSet::urlAllowed(), "http://h/a%20b?x=%E4%B8%AD#f%20"},
      {"ab12 中文é-", &CharacterSet::alphanumerics(), "ab12%20中文é%2D"},
      {"😀", &CharacterSet::alphanumerics(), "%F0%9F%98%80"},
      {"a\xFF"
       "b",
       &CharacterSet::unreserved(), "a%FFb"},  // invalid byte
      {"a\xFF"
       "b",
       &CharacterSet::alphanumerics(), "a%FFb"},
      {"", &CharacterSet::unreserved(), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(percentEscape(c.text, *c.allowed), c.expected) << c.text;

  // adding() and removing() are const and return new sets, so the shared unreserved() set stays
  // the same for every later caller.
  const CharacterSet keys = CharacterSet::unreserved().adding("[]");
  EXPECT_EQ(percentEscape("a[0] b", keys), "a[0]%20b");
  EXPECT_EQ(percentEscape("a-b", CharacterSet::unreserved().removing("-")), "a%2Db");
}

TEST(UrlTest, PercentDecodeRejectsMalformedEscapesAndInvalidUtf8) {
  // A "%" without two hex digits fails the whole decode, and so do escaped bytes that are not
  // well-formed UTF-8. "%2f" shows that lower-case hex is accepted. "+" is not turned into a
  // space. An escaped zero byte decodes to a one-character string holding NUL.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"%E5%BC%A0%E4%B8%89", "张三"},
      {"a%20b%2fc", "a b/c"},
      {"a+b", "a+b"},
      {"中文", "中文"},
      {"", ""},
      {"%", std::nullopt},
      {"%4", std::nullopt},
      {"%G0", std::nullopt},
      {"100%", std::nullopt},
      {"%FF", std::nullopt},        // not UTF-8
      {"%E5%BC", std::nullopt},     // truncated sequence
      {"%C0%AF", std::nullopt},     // overlong
      {"%ED%A0%80", std::nullopt},  // surrogate
      {"%00", std::string(1, '\0')},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(percentDecode(text), expected) << text;
}

TEST(UrlTest, EscapedTextBecomesAValidUrl) {
  // Only the spaces and non-ASCII characters make this text invalid. urlAllowed escapes just
  // those, so the result parses, the path keeps its escapes and queryItems() turns "x%20y" back
  // into "x y".
  const std::string raw = "http://example.com/a b/中文?q=x y";
  EXPECT_EQ(Url::parse(raw), std::nullopt);
  const auto url = Url::parse(percentEscape(raw, CharacterSet::urlAllowed()));
  ASSERT_TRUE(url);
  EXPECT_EQ(url->path(), "/a%20b/%E4%B8%AD%E6%96%87");
  EXPECT_EQ(url->queryItems().at(0).second, "x y");
}

TEST(UrlTest, HostNamesComeOutAsTheirAsciiForm) {
  // Sixty-four characters is one past the label limit, so the whole name fails even though its
  // other label is valid.
  const std::string longLabel(64, 'a');
  // Upper case is lowered and each Unicode label becomes punycode. ASCII labels, an IPv4 text and
  // an existing "xn--" label pass through apart from lower-casing.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"例子.test", "xn--fsqu00a.test"},
      {"例子.测试", "xn--fsqu00a.xn--0zwm56d"},
      {"Bücher.Example", "xn--bcher-kva.example"},
      // Kept, not mapped to "ss": browsers put this form in the origin.
      {"faß.de", "xn--fa-hia.de"},
      {"WWW.Quillor.Example", "www.quillor.example"},
      {"127.0.0.1", "127.0.0.1"},
      {"xn--fsqu00a.test", "xn--fsqu00a.test"},
      {"", std::nullopt},
      {"例子..test", std::nullopt},           // an empty label
      {longLabel + ".例子", std::nullopt},    // a label over 63 characters
      {"a\xD7\x90.test", std::nullopt},       // Hebrew after Latin in one label
      {"\xEF\xBF\xBD.test", std::nullopt},   // U+FFFD, which no name may hold
  };
  for (const auto& [host, expected] : cases) EXPECT_EQ(asciiHostName(host), expected) << host;
}

}  // namespace
}  // namespace fnd
