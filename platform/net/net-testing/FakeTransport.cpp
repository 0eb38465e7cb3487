/*
 * Records each started request as an Exchange, which a test answers by hand with progress,
 * respond, fail or cancel. Exchanges stay in exchanges_ for the transport's life. pending() lists
 * the unanswered ones, and destruction cancels those.
 */
#include "net-testing/FakeTransport.h"

#include <cstdio>
#include <stdexcept>
#include <unistd.h>

#include "net/NetError.h"

namespace net {

FakeTransport::~FakeTransport() { failPending(); }

// Iterates the copy pending() returns, so a handler run by cancel may start a new request and grow
// exchanges_ without disturbing this loop.
void FakeTransport::failPending() {
  for (const auto& exchange : pending()) exchange->cancel();
}

std::shared_ptr<Transport::Task> FakeTransport::start(HttpRequest request, Handlers handlers) {
  auto exchange = std::make_shared<Exchange>(std::move(request), std::move(handlers));
  exchanges_.push_back(exchange);
  return exchange;
}

FakeTransport::Exchange& FakeTransport::last() {
  if (exchanges_.empty()) throw std::logic_error("FakeTransport: no request was sent");
  return *exchanges_.back();
}

std::vector<std::shared_ptr<FakeTransport::Exchange>> FakeTransport::pending() const {
  std::vector<std::shared_ptr<Exchange>> out;
  for (const auto& e : exchanges_) {
    if (!e->isAnswered()) out.push_back(e);
  }
  return out;
}

void FakeTransport::Exchange::progress(std::int64_t received, std::int64_t expected) {
  if (!answered_ && handlers_.progress) handlers_.progress(received, expected);
}

void FakeTransport::Exchange::respond(long statusCode, const std::string& contentType,
                                      const std::string& body, HttpHeaders headers) {
  // Only the first answer counts: a later respond, fail or cancel does nothing.
  if (answered_) return;
  answered_ = true;
  HttpResponse response;
  response.statusCode = statusCode;
  response.url = request_.url;
  response.headers = std::move(headers);
  if (!contentType.empty()) response.headers.emplace_back("Content-Type", contentType);
  fnd::OptionalError error;
  // Without a download path the body goes into the response. Otherwise it is written to a fresh
  // file named after downloadPath with six mkstemp characters, handed over as downloadedFile. A
  // failed create or short write removes that file and completes with kErrorCannotCreateFile.
  if (request_.downloadPath.empty()) {
    response.body = body;
  } else {
    std::string temp = request_.downloadPath + ".XXXXXX";
    int fd = mkstemp(temp.data());
    bool written = fd >= 0 && write(fd, body.data(), body.size()) == static_cast<ssize_t>(body.size());
    if (fd >= 0) close(fd);
    if (written) {
      response.downloadedFile = temp;
    } else {
      if (fd >= 0) unlink(temp.c_str());
      error = makeNetError(kErrorCannotCreateFile, request_.url);
    }
  }
  // The handlers are moved out and the member reset before completion runs, so the exchange no
  // longer holds them once answered.
  auto handlers = std::move(handlers_);
  handlers_ = {};
  if (handlers.completion) handlers.completion(std::move(response), std::move(error));
}

void FakeTransport::Exchange::fail(const fnd::Error& error) {
  if (answered_) return;
  answered_ = true;
  auto handlers = std::move(handlers_);
  handlers_ = {};
  HttpResponse response;
  response.url = request_.url;
  if (handlers.completion) handlers.completion(std::move(response), error);
}

// Marks the exchange cancelled, then completes it through fail with a kErrorCancelled error.
void FakeTransport::Exchange::cancel() {
  if (answered_) return;
  cancelled_ = true;
  fail(makeNetError(kErrorCancelled, request_.url));
}

}  // namespace net
