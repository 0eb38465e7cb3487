/*
 * Sends each added file as its own multipart POST and turns each answer into one success or
 * failure callback. start() builds a body per file with multipartBody, hands it to the transport
 * and keeps the task in that file's record. The completion judges the answer with answersKey and
 * hops to the main queue, where finish() finds the file by its index. finish() and cancelAll()
 * share each record's done flag, so whichever runs first wins and a file reports at most once.
 */
#include "upload/UploadClient.h"

#include <nlohmann/json.hpp>

#include "fnd/Digest.h"
#include "fnd/Log.h"
#include "fnd/MainThread.h"
#include "fnd/RunLoop.h"
#include "net/Transport.h"

namespace upload {

struct UploadClient::File {
  std::string data;
  std::string key;
  // Held while the request is in flight; finish() and cancelAll() drop it.
  std::shared_ptr<net::Transport::Task> task;
  bool done = false;  // answered or cancelled: no further callback
};

namespace {

std::string formField(const std::string& boundary, const std::string& name,
                      const std::string& value) {
  return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" +
         value + "\r\n";
}

bool answersKey(const net::HttpResponse& response, const std::string& key) {
  // Only a 2xx answer can succeed; otherwise the body is not even parsed.
  if (response.statusCode < 200 || response.statusCode > 299) return false;
  // Parsing with exceptions off: a body that is not JSON yields a discarded value, which is not an
  // object and so fails.
  auto reply = nlohmann::json::parse(response.body, nullptr, false);
  // A missing "key" compares as null, which never equals a string.
  return reply.is_object() && reply.value("key", nlohmann::json()) == key;
}

}  // namespace

std::string multipartBody(const std::string& boundary, const std::string& token,
                          const std::string& key, const std::string& data) {
  return formField(boundary, "token", token) + formField(boundary, "key", key) + "--" + boundary +
         "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + key +
         "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + data + "\r\n--" + boundary +
         "--\r\n";
}

std::shared_ptr<UploadClient> UploadClient::create(std::string endpoint,
                                                   std::shared_ptr<net::Transport> transport) {
  // Built with new because the constructor is private; the client must live in a shared_ptr for
  // weak_from_this() in start().
  return std::shared_ptr<UploadClient>(new UploadClient(std::move(endpoint), std::move(transport)));
}

UploadClient::UploadClient(std::string endpoint, std::shared_ptr<net::Transport> transport)
    : transport_(transport ? std::move(transport) : net::defaultTransport()),
      endpoint_(std::move(endpoint)) {}

UploadClient::~UploadClient() { cancelAll(); }

void UploadClient::addFile(std::string data, std::string key) {
  auto file = std::make_shared<File>();
  file->data = std::move(data);
  file->key = std::move(key);
  files_.push_back(std::move(file));
}

void UploadClient::start(const std::string& accessToken) {
  FND_ASSERT_MAIN_THREAD();
  if (started_) return;
  started_ = true;
  for (std::size_t index = 0; index < files_.size(); ++index) {
    File& file = *files_[index];
    // A boundary the bytes cannot hold by chance.
    const std::string boundary = "----QuillorUpload" + fnd::makeUUID();
    net::HttpRequest request;
    request.method = "POST";
    request.url = endpoint_;
    request.headers = {{"Content-Type", "multipart/form-data; boundary=" + boundary}};
    request.body = multipartBody(boundary, accessToken, file.key, file.data);
    // Weak, so an answer still queued neither keeps the client alive nor reaches it once it is
    // destroyed.
    std::weak_ptr<UploadClient> weak = weak_from_this();
    const std::string key = file.key;
    net::Transport::Handlers handlers;
    handlers.completion = [weak, index, key](net::HttpResponse response, fnd::OptionalError error) {
      const bool succeeded = !error && answersKey(response, key);
      // Status 0 marks a transport error; otherwise the HTTP status is passed even when a 2xx
      // fails, as for a reply naming another key.
      const long status = error ? 0 : response.statusCode;
      fnd::mainQueue().async([weak, index, succeeded, status] {
        if (auto client = weak.lock()) client->finish(index, succeeded, status);
      });
    };
    file.task = transport_->start(std::move(request), std::move(handlers));
  }
}

void UploadClient::finish(std::size_t index, bool succeeded, long status) {
  // Drops answers that arrive after cancelAll(), or a second time for the same file.
  if (index >= files_.size() || files_[index]->done) return;
  File& file = *files_[index];
  file.done = true;
  file.task.reset();
  fnd::log("[upload] " + file.key + (succeeded ? " uploaded" : " failed"));
  // Copies: a handler may cancel this client or replace its handlers.
  if (succeeded) {
    if (auto success = success_) success(index, std::string(file.key));
  } else if (auto failure = failure_) {
    failure(index, status);
  }
}

void UploadClient::cancelAll() {
  for (auto& file : files_) {
    if (file->done) continue;
    file->done = true;
    // Moving the task out leaves the record empty; done, set first, turns any answer already
    // queued for the main queue into a no-op in finish().
    if (auto task = std::move(file->task)) task->cancel();
  }
}

}  // namespace upload
