/*
 * Checks that FakeTransport records what an HttpClient sends, and that answers given by hand
 * through each exchange reach the client's success and failure callbacks through the main loop.
 * Each test starts requests through client_ and picks the recorded exchange with exchanges() or
 * last(). It then answers, fails or cancels that exchange and runs the main loop until history_
 * holds the expected number of outcomes. Outcomes arrive asynchronously, so each answer is
 * followed by a wait before the next one is given.
 */
#include "net-testing/FakeTransport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "fnd-testing/TemporaryFolder.h"
#include "fnd/RunLoop.h"
#include "net/HttpClient.h"
#include "net/NetError.h"

namespace net {
namespace {

using fnd::Json;
using namespace std::chrono_literals;

class FakeTransportTest : public ::testing::Test {
 protected:
  // The client holds this transport, so every request it makes is recorded here instead of being
  // sent.
  std::shared_ptr<FakeTransport> transport_ = std::make_shared<FakeTransport>();
  HttpClient client_{transport_};

  // Every delivered outcome, in order. Shared with the callbacks: an answer that comes after a
  // test gave up waiting lands here, not in the ended fixture.
  std::shared_ptr<std::vector<std::string>> history_ = std::make_shared<std::vector<std::string>>();
  HttpClient::Success recordSuccess() {
    return [history = history_](const Json& object) { history->push_back("success " + object.dump()); };
  }
  HttpClient::Failure recordFailure() {
    return [history = history_](const fnd::Error& e) { history->push_back("failure " + std::to_string(e.code)); };
  }
  // Whether `n` outcomes were delivered in time; the caller asserts it.
  [[nodiscard]] bool outcomesArrived(std::size_t n) {
    // Returns false when ten seconds pass with fewer than n outcomes recorded; the reference
    // captures are used only while the loop runs inside this call.
    return fnd::RunLoop::main().runUntil([&] { return history_->size() >= n; }, 10s);
  }
};

TEST_F(FakeTransportTest, RecordsEachRequest) {
  client_.requestSerializer().setTimeoutInterval(15s);
  client_.get("http://h/a", {{"q", 1}}, nullptr, nullptr);
  // A POST's parameters become a JSON body with a JSON content type, and the URL keeps its own
  // query as given.
  client_.post("http://h/b?s=1", {{"k", "v"}}, nullptr, nullptr);

  ASSERT_EQ(transport_->exchanges().size(), 2u);
  const auto& get = *transport_->exchanges()[0];
  EXPECT_EQ(get.method(), "GET");
  EXPECT_EQ(get.url(), "http://h/a?q=1");
  EXPECT_EQ(get.body(), "");
  EXPECT_EQ(get.request().timeout, 15s);
  const auto& post = transport_->last();
  EXPECT_EQ(post.method(), "POST");
  EXPECT_EQ(post.url(), "http://h/b?s=1");
  EXPECT_EQ(post.header("content-type"), "application/json");
  EXPECT_EQ(post.body(), R"({"k":"v"})");
  // Neither exchange has been answered, so both still count as pending.
  EXPECT_EQ(transport_->pending().size(), 2u);
}

TEST_F(FakeTransportTest, AnswersReachTheCallbacksInTheClientsTerms) {
  client_.get("http://h/1", nullptr, recordSuccess(), recordFailure());
  client_.get("http://h/2", nullptr, recordSuccess(), recordFailure());
  client_.get("http://h/3", nullptr, recordSuccess(), recordFailure());
  client_.get("http://h/4", nullptr, recordSuccess(), recordFailure());

  // Only this answer, a 200 with JSON content, reaches the success callback with the parsed
  // object; the 500 status, the text/plain content type and the network failure below each reach
  // the failure callback, each with a different code.
  transport_->exchanges()[0]->respond(200, "application/json", R"({"code":99999})");
  // Waiting after each answer before giving the next keeps history_ in the order of the exchanges.
  ASSERT_TRUE(outcomesArrived(1));
  transport_->exchanges()[1]->respond(500, "application/json", R"({"code":1})");
  ASSERT_TRUE(outcomesArrived(2));
  transport_->exchanges()[2]->respond(200, "text/plain", R"({"code":1})");
  ASSERT_TRUE(outcomesArrived(3));
  transport_->exchanges()[3]->fail(makeNetError(kErrorNotConnectedToInternet, "http://h/4"));
  ASSERT_TRUE(outcomesArrived(4));

  EXPECT_EQ(*history_, (std::vector<std::string>{"success {\"code\":99999}", "failure -1011",
                                                "failure -1016", "failure -1009"}));
  EXPECT_TRUE(transport_->pending().empty());
}

TEST_F(FakeTransportTest, CancelStopsTheExchangeAndReportsOnce) {
  auto task = client_.get("http://h/1", nullptr, recordSuccess(), recordFailure());
  task->cancel();
  EXPECT_TRUE(transport_->last().isCancelled());
  // The exchange is already cancelled, so this answer must not reach the callbacks; the
  // runUntilIdle below gives it every chance to.
  transport_->last().respond(200, "application/json", "{}");  // too late: ignored
  ASSERT_TRUE(outcomesArrived(1));
  // Drains the work still posted, so a second outcome delivered late would show up in history_.
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(*history_, (std::vector<std::string>{"failure -999"}));
}

TEST_F(FakeTransportTest, CancelAfterTheAnswerChangesNothing) {
  auto task = client_.get("http://h/1", nullptr, recordSuccess(), recordFailure());
  transport_->last().respond(200, "application/json", "[]");
  ASSERT_TRUE(outcomesArrived(1));
  // The task has already delivered its success, so cancelling it must add no outcome.
  task->cancel();
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(*history_, (std::vector<std::string>{"success []"}));
}

TEST_F(FakeTransportTest, DownloadsWriteTheAnsweredBody) {
  const qltest::TemporaryFolder folder;
  const auto path = (folder / "fake-download.txt").string();
  std::vector<std::int64_t> progress;
  bool done = false;
  fnd::OptionalError error;
  client_.download(
      "http://h/f", path, [&](std::int64_t received, std::int64_t) { progress.push_back(received); },
      [&](const fnd::OptionalError& e) {
        error = e;
        done = true;
      });
  EXPECT_EQ(transport_->last().request().downloadPath, path);
  // Reports 2 of 5 bytes; the test waits for it before answering, so the progress report comes
  // before the completion.
  transport_->last().progress(2, 5);
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return !progress.empty(); }, 10s));
  // The body goes first to a temporary file beside path; the read at the end shows it ends up at
  // path.
  transport_->last().respond(200, "text/plain", "hello");
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return done; }, 10s));
  EXPECT_FALSE(error);
  // Only the one explicit progress report arrives: respond() adds none of its own.
  EXPECT_EQ(progress, (std::vector<std::int64_t>{2}));
  std::ifstream in(path);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "hello");
}

}  // namespace
}  // namespace net
