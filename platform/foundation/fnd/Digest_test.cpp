#include "fnd/Digest.h"

#include <gtest/gtest.h>
#include <openssl/crypto.h>
#include <openssl/provider.h>

#include <atomic>
#include <cstdlib>
#include <regex>
#include <set>
#include <thread>
#include <vector>

namespace fnd {
namespace {

TEST(DigestTest, Md5MatchesRfc1321VectorsInBothCases) {
  struct Case {
    const char* input;
    const char* lower;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) {
    std::string upper = c.lower;
    for (auto& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(md5Hex(c.input, false), c.lower) << c.input;
    EXPECT_EQ(md5Hex(c.input), upper) << c.input;
  }
}

// The padding takes one block or two depending on where the text ends: lengths on each side
// of 56 and 64 bytes, and a text of many blocks.
TEST(DigestTest, Md5PadsTextsEndingAroundABlocksEnd) {
  const std::pair<std::size_t, const char*> cases[] = {
      {55, "c932e1b1a97de537d13e0dddd96da42b"},  {56, "266ea7b18061f04ebe140d63ce648567"},
      {63, "7b7cb022759a9f373ef24bf92c05204f"},  {64, "40bfc24c764552cb38083a62855664aa"},
      {65, "4f8d62f3cf50e436dfe277c67b321fbc"},  {119, "4e20e3261348598d351ffb929cec1624"},
      {120, "c976bc0861b17fcb68af3c74b7e12f7a"},
  };
  for (const auto& [length, digest] : cases) EXPECT_EQ(md5Hex(std::string(length, 'q'), false), digest) << length;
  EXPECT_EQ(md5Hex(std::string(1000000, 'a'), false), "7707d6ae4e027c70eea2a935c2296f21");
}

TEST(DigestTest, Md5HashesUtf8BytesAndEmbeddedZeros) {
  EXPECT_EQ(md5Hex("中文", false), "a7bac2239fcdcb3a067903d8077c4a07");
  EXPECT_NE(md5Hex(std::string_view("a\0b", 3)), md5Hex("a"));
}

// OpenSSL as a system without MD5 has it (a FIPS-only setup), for this thread alone: a
// library context whose one provider offers no algorithm at all.
class OpenSslWithoutMd5 {
 public:
  OpenSslWithoutMd5()
      : context_(OSSL_LIB_CTX_new()), provider_(OSSL_PROVIDER_load(context_, "null")),
        previous_(OSSL_LIB_CTX_set0_default(context_)) {}
  ~OpenSslWithoutMd5() {
    OSSL_LIB_CTX_set0_default(previous_);
    OSSL_PROVIDER_unload(provider_);
    OSSL_LIB_CTX_free(context_);
  }
  bool ready() const { return context_ && provider_ && previous_; }

 private:
  OSSL_LIB_CTX* context_;
  OSSL_PROVIDER* provider_;
  OSSL_LIB_CTX* previous_;
};

TEST(DigestTest, Md5FailsAloudWhereTheSystemOffersNone) {
  {
    OpenSslWithoutMd5 withoutMd5;
    ASSERT_TRUE(withoutMd5.ready());
    for (const char* text : {"", "abc"}) {
      try {
        const std::string digest = md5Hex(text);
        ADD_FAILURE() << "\"" << text << "\" digested as \"" << digest << "\"";
      } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "the system's OpenSSL cannot make an MD5 digest");
      }
    }
  }
  // Back on the system's own providers, digests are made again.
  EXPECT_EQ(md5Hex("abc", false), "900150983cd24fb0d6963f7d28e17f72");
}

// Pictures' cache keys are hashed on other threads, which may still be at it while the process
// exits: the exit handlers must leave the hashing working. This handler is set before
// anything hashes, so it runs after any handler that hashing sets, and waits for more hashes.
TEST(DigestDeathTest, HashingOnOtherThreadsOutlivesTheExitHandlers) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static std::atomic<long> hashed{0};
        std::atexit([] {
          const long before = hashed.load();
          while (hashed.load() < before + 100) std::this_thread::yield();
        });
        for (int i = 0; i < 2; ++i) {
          std::thread([] {
            for (;;) {
              if (md5Hex("abc", false) != "900150983cd24fb0d6963f7d28e17f72") std::_Exit(3);
              ++hashed;
            }
          }).detach();
        }
        while (hashed.load() == 0) std::this_thread::yield();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(DigestTest, Base64EncodesRfc4648Vectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(base64Encode(plain), encoded);
    EXPECT_EQ(base64Decode(encoded), std::optional<std::string>(plain)) << encoded;
  }
}

TEST(DigestTest, Base64RoundTripsEveryByteValue) {
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(char(i));
  for (std::size_t length : {0u, 1u, 2u, 3u, 255u, 256u}) {
    const std::string bytes = all.substr(0, length);
    EXPECT_EQ(base64Decode(base64Encode(bytes)), bytes) << length;
  }
  EXPECT_EQ(base64Encode("\xFB\xFF"), "+/8=");
}

TEST(DigestTest, Base64RejectsMalformedText) {
  for (const char* bad : {"Zg", "Zg=", "Zm9", "Z===", "====", "Zm9v\n", "Zm 9v", "Zm=v",
                          "Zg==Zg==", "Zm9v-_==", "中文中文"}) {
    EXPECT_EQ(base64Decode(bad), std::nullopt) << bad;
  }
}

TEST(DigestTest, UuidIsUpperCaseVersion4AndDistinct) {
  const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const std::string uuid = makeUUID();
    EXPECT_TRUE(std::regex_match(uuid, form)) << uuid;
    seen.insert(uuid);
  }
  EXPECT_EQ(seen.size(), 100u);
}

TEST(DigestTest, RandomUniformStaysInRangeAndReachesEveryValue) {
  EXPECT_EQ(randomUniform(0), 0u);
  EXPECT_EQ(randomUniform(1), 0u);
  std::vector<int> counts(6, 0);
  for (int i = 0; i < 6000; ++i) {
    const auto r = randomUniform(6);
    ASSERT_LT(r, 6u);
    ++counts[r];
  }
  for (int n : counts) EXPECT_GT(n, 0);
}

}  // namespace
}  // namespace fnd
