#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "fnd/Error.h"
#include "fnd/Json.h"
#include "net/HttpTask.h"
#include "net/JsonRequestSerializer.h"
#include "net/JsonResponseSerializer.h"
#include "net/Transport.h"

namespace net {

// The request manager: sends JSON requests through a transport, checks and parses the
// replies off the main thread, and calls back on the main queue. A client may be dropped
// while its requests run; each request keeps what it needs.
class HttpClient {
 public:
  using Success = std::function<void(const fnd::Json& responseObject)>;
  using Failure = std::function<void(const fnd::Error& error)>;
  using Progress = std::function<void(std::int64_t received, std::int64_t expected)>;
  using DownloadCompletion = std::function<void(const fnd::OptionalError& error)>;
  // Sees each reply that parsed, with its response, on the parsing thread before the reply is
  // delivered (also when the request has been cancelled since). A reply is never changed once
  // parsed, so the observer may keep it and read it on another thread while it is delivered:
  // work on it, such as logging it, then neither holds up the delivery nor copies it.
  using ReplyObserver =
      std::function<void(const HttpResponse& response, std::shared_ptr<const fnd::Json> object)>;

  // Null: the process's network transport.
  explicit HttpClient(std::shared_ptr<Transport> transport = nullptr);

  JsonRequestSerializer& requestSerializer() { return requestSerializer_; }
  JsonResponseSerializer& responseSerializer() { return responseSerializer_; }
  // Off for requests whose URL or reply must not be kept in memory beyond the request
  // (a query that carries passwords): their GETs neither read nor fill the URL cache.
  bool usesURLCache() const { return usesURLCache_; }
  void setUsesURLCache(bool uses) { usesURLCache_ = uses; }
  // For the requests sent after it is set.
  void setReplyObserver(ReplyObserver observer) { replyObserver_ = std::move(observer); }

  // GET of `url` with the parameters written as its query (see queryString). A fresh
  // response kept by the URL cache answers without the network.
  std::shared_ptr<HttpTask> get(const std::string& url, const fnd::Json& parameters,
                                Success success, Failure failure);
  // POST of `parameters` as a JSON body to `url`, which may carry a query.
  std::shared_ptr<HttpTask> post(const std::string& url, const fnd::Json& parameters,
                                 Success success, Failure failure);
  // GET of `url` streamed into the file at `path`, which is replaced only when the download
  // succeeds (status in the accepted range). Progress and completion run on the main queue.
  std::shared_ptr<HttpTask> download(const std::string& url, const std::string& path,
                                     Progress progress, DownloadCompletion completion);

 private:
  std::shared_ptr<HttpTask> send(HttpRequest request, Success success, Failure failure);

  std::shared_ptr<Transport> transport_;
  JsonRequestSerializer requestSerializer_;
  JsonResponseSerializer responseSerializer_;
  bool usesURLCache_ = true;
  ReplyObserver replyObserver_;
};

}  // namespace net
