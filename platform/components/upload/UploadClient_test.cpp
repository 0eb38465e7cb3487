/*
 * Tests UploadClient against a fake transport: the request each file becomes, how each kind of
 * answer maps to one callback, and that cancelling or dropping the client silences pending files.
 * The fixture's handlers record every callback as a string in events_. settle() runs the main run
 * loop until idle so queued answers reach finish(). Checks made before settle() show that nothing
 * is delivered inside the transport's own call.
 */
#include "upload/UploadClient.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "fnd/RunLoop.h"
#include "net-testing/FakeTransport.h"
#include "net/NetError.h"

namespace {

constexpr const char* kUploadTestEndpoint = "http://storage.test/up";

// What a client reported, in order: "ok 1 k" or "failed 0 (HTTP status)".
class UploadClientTest : public ::testing::Test {
 protected:
  std::shared_ptr<upload::UploadClient> makeClient() {
    // Uses whatever transport_ holds at the time, so a test that replaces transport_ first gets a
    // client on the new one.
    auto client = upload::UploadClient::create(kUploadTestEndpoint, transport_);
    client->setSuccessHandler([this](std::size_t index, const std::string& key) {
      events_.push_back("ok " + std::to_string(index) + " " + key);
    });
    client->setFailureHandler(
        [this](std::size_t index, long status) {
          events_.push_back("failed " + std::to_string(index) + " (" + std::to_string(status) + ")");
        });
    return client;
  }
  // Files "ka" and "kb", sent.
  std::shared_ptr<upload::UploadClient> startedWithTwoFiles() {
    auto client = makeClient();
    client->addFile("a", "ka");
    client->addFile("b", "kb");
    client->start("t");
    return client;
  }
  static void settle() { fnd::RunLoop::main().runUntilIdle(); }
  net::FakeTransport::Exchange& exchange(std::size_t i) { return *transport_->exchanges().at(i); }

  std::shared_ptr<net::FakeTransport> transport_ = std::make_shared<net::FakeTransport>();
  std::vector<std::string> events_;
};

TEST_F(UploadClientTest, EachFileIsAMultipartPostOfTokenKeyAndBytes) {
  auto client = makeClient();
  // Built with an explicit length so the string keeps all seven bytes instead of stopping at the
  // zero byte.
  client->addFile(std::string("\xFF\xD8\x00jpeg", 7), "k1");
  client->addFile("second", "k2");
  client->start("tok-1");
  ASSERT_EQ(transport_->exchanges().size(), 2u);

  const auto& first = exchange(0);
  EXPECT_EQ(first.method(), "POST");
  EXPECT_EQ(first.url(), kUploadTestEndpoint);
  const std::string type = first.header("Content-Type");
  // The header must start with this prefix; rfind from position 0 checks only that spot.
  ASSERT_EQ(type.rfind("multipart/form-data; boundary=", 0), 0u) << type;
  const std::string boundary = type.substr(std::string("multipart/form-data; boundary=").size());
  EXPECT_EQ(first.body(),
            "--" + boundary + "\r\nContent-Disposition: form-data; name=\"token\"\r\n\r\ntok-1\r\n"
            "--" + boundary + "\r\nContent-Disposition: form-data; name=\"key\"\r\n\r\nk1\r\n"
            "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"k1\"\r\n"
            "Content-Type: application/octet-stream\r\n\r\n" + std::string("\xFF\xD8\x00jpeg", 7) +
            "\r\n--" + boundary + "--\r\n");
  EXPECT_NE(exchange(1).body().find("name=\"key\"\r\n\r\nk2\r\n"), std::string::npos);
  // Each body has its own boundary.
  EXPECT_NE(exchange(1).header("Content-Type"), type);
}

TEST_F(UploadClientTest, AnswersBecomeOneCallbackPerFileOnTheMainQueue) {
  struct Case {
    const char* name;
    long status;
    std::string body;
    bool networkFails;
    const char* event;
  };
  // A 2xx still fails when the reply is not a JSON object naming the sent key, and the reported
  // status is then 200; only a transport failure reports 0.
  const Case cases[] = {
      {"stored", 200, R"({"key":"k0","hash":"x"})", false, "ok 0 k0"},
      {"server error", 500, R"({"key":"k0"})", false, "failed 0 (500)"},
      {"refused token", 401, R"({"error":"bad token"})", false, "failed 0 (401)"},
      {"another key", 200, R"({"key":"k9"})", false, "failed 0 (200)"},
      {"not JSON", 200, "<html>", false, "failed 0 (200)"},
      {"no connection", 0, "", true, "failed 0 (0)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events_.clear();
    // A fresh transport for each case, so last() is this case's only exchange.
    transport_ = std::make_shared<net::FakeTransport>();
    auto client = makeClient();
    client->addFile("bytes", "k0");
    client->start("t");
    if (c.networkFails) {
      transport_->last().fail(net::makeNetError(net::kErrorNotConnectedToInternet, kUploadTestEndpoint));
    } else {
      transport_->last().respond(c.status, "application/json", c.body);
    }
    EXPECT_TRUE(events_.empty());  // never inside the transport's call
    settle();
    EXPECT_EQ(events_, std::vector<std::string>{c.event});
  }
}

TEST_F(UploadClientTest, IndexesFollowTheFilesWhateverOrderTheAnswersCome) {
  auto client = startedWithTwoFiles();
  // The second file answers first; callbacks carry each file's own index, not the order of the
  // answers.
  exchange(1).respond(200, "application/json", R"({"key":"kb"})");
  settle();
  exchange(0).respond(503, "application/json", "{}");
  settle();
  EXPECT_EQ(events_, (std::vector<std::string>{"ok 1 kb", "failed 0 (503)"}));
}

TEST_F(UploadClientTest, CancelledFilesStopAndNeverCallBack) {
  auto client = startedWithTwoFiles();
  exchange(0).respond(200, "application/json", R"({"key":"ka"})");
  client->cancelAll();  // the first answer is still on its way to the main queue
  settle();
  EXPECT_TRUE(exchange(1).isCancelled());
  // The first answer was already queued, but cancelAll() marked its file done before settle()
  // delivered it, so finish() dropped it.
  EXPECT_TRUE(events_.empty());
}

TEST_F(UploadClientTest, ADroppedClientCancelsItsFiles) {
  auto client = makeClient();
  client->addFile("a", "ka");
  client->start("t");
  // Releasing the only reference runs the destructor, which cancels every file still in flight.
  client.reset();
  settle();
  EXPECT_TRUE(exchange(0).isCancelled());
  EXPECT_TRUE(events_.empty());
}

}  // namespace
