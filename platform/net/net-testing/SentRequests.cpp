/*
 * Sends requests through an HttpClient on a test's behalf and records what each one delivered in
 * an Outcome that its callbacks share. Every returned task is kept in tasks_ so that cancelAll(),
 * which the destructor runs, can cancel those not yet finished. delivered() runs the main loop
 * until an outcome reports done.
 */
#include "net-testing/SentRequests.h"

#include "fnd/MainThread.h"
#include "fnd/RunLoop.h"
#include "net/HttpClient.h"
#include "net/HttpTask.h"

namespace net {
namespace {

// The lambda holds its own share of the outcome, so a success that arrives after the test dropped
// its pointer still writes into live memory.
HttpClient::Success succeed(const std::shared_ptr<SentRequests::Outcome>& outcome) {
  return [outcome](const fnd::Json& object) {
    outcome->object = object;
    outcome->onMainThread = fnd::isMainThread();
    outcome->done = true;
    // Counts deliveries, so a test can tell a callback that ran twice from one that ran once.
    ++outcome->calls;
  };
}

// Used by both the failure callback and the download completion; a download that succeeds arrives
// here with an empty error.
void end(SentRequests::Outcome& outcome, const fnd::OptionalError& error) {
  outcome.error = error;
  outcome.onMainThread = fnd::isMainThread();
  outcome.done = true;
  ++outcome.calls;
}

HttpClient::Failure fail(const std::shared_ptr<SentRequests::Outcome>& outcome) {
  return [outcome](const fnd::Error& error) { end(*outcome, error); };
}

}  // namespace

// Runs before tasks_ is destroyed, so no request still running outlives the test that sent it.
SentRequests::~SentRequests() { cancelAll(); }

std::shared_ptr<SentRequests::Outcome> SentRequests::get(HttpClient& client, const std::string& url,
                                                         const fnd::Json& parameters) {
  auto outcome = std::make_shared<Outcome>();
  return keep(outcome, client.get(url, parameters, succeed(outcome), fail(outcome)));
}

std::shared_ptr<SentRequests::Outcome> SentRequests::post(HttpClient& client, const std::string& url,
                                                          const fnd::Json& parameters) {
  auto outcome = std::make_shared<Outcome>();
  return keep(outcome, client.post(url, parameters, succeed(outcome), fail(outcome)));
}

std::shared_ptr<SentRequests::Outcome> SentRequests::download(HttpClient& client, const std::string& url,
                                                              const std::string& path) {
  auto outcome = std::make_shared<Outcome>();
  return keep(outcome,
              client.download(
                  url, path,
                  [outcome](std::int64_t received, std::int64_t expected) {
                    outcome->progress.emplace_back(received, expected);
                  },
                  [outcome](const fnd::OptionalError& error) { end(*outcome, error); }));
}

HttpTask& SentRequests::last() const { return *tasks_.back(); }

void SentRequests::cancelAll() {
  for (const auto& task : tasks_) {
    if (!task->isFinished()) task->cancel();
  }
}

// The predicate keeps a reference to outcome; the caller holds the outcome for the whole wait.
bool SentRequests::delivered(const Outcome& outcome, fnd::Seconds limit) {
  return fnd::RunLoop::main().runUntil([&] { return outcome.done; }, limit);
}

// Returns the outcome as it came, so get, post and download can store the task and hand back the
// outcome in one expression.
std::shared_ptr<SentRequests::Outcome> SentRequests::keep(std::shared_ptr<Outcome> outcome,
                                                          std::shared_ptr<HttpTask> task) {
  tasks_.push_back(std::move(task));
  return outcome;
}

}  // namespace net
