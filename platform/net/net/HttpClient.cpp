#include "net/HttpClient.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>

#include "fnd/DispatchQueue.h"
#include "fnd/MainThread.h"
#include "fnd/RunLoop.h"
#include "fnd/StorageEpoch.h"
#include "net/NetError.h"
#include "net/URLCache.h"

namespace net {
namespace {

// A reply of up to this many bytes is parsed on the transport's thread and freed on the main
// one: either takes less than waking another thread to do it.
constexpr std::size_t kSmallReplyBytes = 16 * 1024;

// Where bigger delivered replies are freed. A queue of its own: work on the global queue is
// the callers' (and some tests step through it one item at a time).
fnd::SerialQueue& replyReleaseQueue() {
  static fnd::SerialQueue queue("HttpClientReplyRelease");
  return queue;
}

}  // namespace

HttpClient::HttpClient(std::shared_ptr<Transport> transport)
    : transport_(transport ? std::move(transport) : defaultTransport()) {}

std::shared_ptr<HttpTask> HttpClient::get(const std::string& url, const fnd::Json& parameters,
                                          Success success, Failure failure) {
  return send(requestSerializer_.requestWithMethod("GET", url, parameters), std::move(success),
              std::move(failure));
}

std::shared_ptr<HttpTask> HttpClient::post(const std::string& url, const fnd::Json& parameters,
                                           Success success, Failure failure) {
  return send(requestSerializer_.requestWithMethod("POST", url, parameters), std::move(success),
              std::move(failure));
}

std::shared_ptr<HttpTask> HttpClient::send(HttpRequest request, Success success, Failure failure) {
  auto task = std::make_shared<HttpTask>(request);
  task->outcome_ = [success = std::move(success), failure = std::move(failure)](
                       const fnd::Json& object, const fnd::OptionalError& error) {
    if (error) {
      if (failure) failure(*error);
    } else if (success) {
      success(object);
    }
  };
  auto parseAndDeliver = [task, serializer = responseSerializer_, observer = replyObserver_](
                             HttpResponse response, fnd::OptionalError error) {
    fnd::Json parsed;
    if (!error) error = serializer.parse(response, parsed);
    auto object = std::make_shared<const fnd::Json>(std::move(parsed));
    if (!error && observer) observer(response, object);
    const bool small = response.body.size() <= kSmallReplyBytes;
    fnd::mainQueue().async([task, object = std::move(object), error = std::move(error), small]() mutable {
      task->finish(*object, error);
      // A big reply takes a while to free: not on the main thread.
      if (!small) replyReleaseQueue().async([object = std::move(object)] {});
    });
  };
  // A big reply takes a while to parse: not on the transport's thread, which serves every
  // transfer. No reply is parsed on the main thread.
  auto parseElsewhere = [parseAndDeliver](HttpResponse response, fnd::OptionalError error) {
    fnd::globalQueue().async(
        [parseAndDeliver, response = std::move(response), error = std::move(error)]() mutable {
          parseAndDeliver(std::move(response), std::move(error));
        });
  };

  bool cacheable = usesURLCache_ && request.method == "GET";
  if (cacheable) {
    if (auto cached = URLCache::shared().cachedResponse(request.url)) {
      parseElsewhere(std::move(*cached), std::nullopt);
      return task;
    }
  }
  std::string url = request.url;
  Transport::Handlers handlers;
  handlers.completion = [parseAndDeliver, parseElsewhere, cacheable, url, epoch = fnd::StorageEpoch::current()](
                            HttpResponse response, fnd::OptionalError error) {
    if (!error && cacheable) URLCache::shared().storeResponse(url, response, *epoch);
    if (response.body.size() <= kSmallReplyBytes && !fnd::isMainThread()) {
      parseAndDeliver(std::move(response), std::move(error));
    } else {
      parseElsewhere(std::move(response), std::move(error));
    }
  };
  task->transportTask_ = transport_->start(std::move(request), std::move(handlers));
  return task;
}

std::shared_ptr<HttpTask> HttpClient::download(const std::string& url, const std::string& path,
                                               Progress progress, DownloadCompletion completion) {
  HttpRequest request = requestSerializer_.requestWithMethod("GET", url, nullptr);
  request.downloadPath = path;
  auto task = std::make_shared<HttpTask>(request);
  task->outcome_ = [completion = std::move(completion)](const fnd::Json&,
                                                        const fnd::OptionalError& error) {
    if (completion) completion(error);
  };

  // The transport reports every chunk; the main queue gets at most one report in waiting,
  // which reads the latest counts when it runs.
  struct Counts {
    std::atomic<std::int64_t> received{0};
    std::atomic<std::int64_t> expected{-1};
    std::atomic<bool> posted{false};
  };
  auto counts = std::make_shared<Counts>();
  Transport::Handlers handlers;
  if (progress) {
    auto shared = std::make_shared<Progress>(std::move(progress));
    handlers.progress = [task, counts, shared](std::int64_t received, std::int64_t expected) {
      counts->received = received;
      counts->expected = expected;
      if (counts->posted.exchange(true)) return;
      fnd::mainQueue().async([task, counts, shared] {
        counts->posted = false;
        if (!task->isFinished() && !task->cancelled_) (*shared)(counts->received, counts->expected);
      });
    };
  }
  handlers.completion = [task, path, serializer = responseSerializer_](HttpResponse response,
                                                                      fnd::OptionalError error) {
    fnd::globalQueue().async([task, path, serializer, response = std::move(response), error]() mutable {
      if (!error) error = serializer.validate(response);  // status only: the body is in the file
      std::error_code ec;
      if (!error) {
        std::filesystem::rename(response.downloadedFile, path, ec);
        if (ec) error = makeNetError(kErrorCannotWriteToFile, response.url, ec.message());
      }
      if (error && !response.downloadedFile.empty()) std::filesystem::remove(response.downloadedFile, ec);
      fnd::mainQueue().async([task, error = std::move(error)] { task->finish(nullptr, error); });
    });
  };
  task->transportTask_ = transport_->start(std::move(request), std::move(handlers));
  return task;
}

}  // namespace net
