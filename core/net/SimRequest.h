#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "fnd/Error.h"
#include "fnd/Json.h"
#include "net/HttpClient.h"

class SimOverlay;

namespace ui {
class View;
}  // namespace ui

namespace net {
class HttpTask;
class Transport;
}  // namespace net

// The one path to the API server, so signing, duplicate-write suppression and loading
// display cannot be forgotten by a caller. The reply's meaning is left to a subclass's hooks:
// the base knows HTTP, not the server's envelope.
//
// Each request is served by a fresh object of the class that received it (it is the HTTP
// client of that request and is passed to the callbacks); the hooks are its virtual methods.
// A subclass declares its own static request methods that call send() with an object of its
// class. Everything runs on the main thread.
class SimRequest : public net::HttpClient {
 public:
  using Success =
      std::function<void(const std::shared_ptr<SimRequest>& manager, const fnd::Json& payload)>;
  using Failure =
      std::function<void(const std::shared_ptr<SimRequest>& manager, const fnd::Error& error)>;
  using Task = std::shared_ptr<net::HttpTask>;

  // How a request shows its loading: type 0 none, 1 the empty-page loading, any other the
  // overlay loading, in `loadingView` (held until the reply). The request's end dismisses the
  // loading it showed and nothing else: the view's later requests keep theirs. `returnType` 1 delivers a
  // cached reply first (only with the reply cache).
  struct LoadingDic {
    long long loadingType = 0;
    std::shared_ptr<ui::View> loadingView;
    long long returnType = 0;
  };

  SimRequest();
  virtual ~SimRequest();

  // The base address (scheme and host) the paths are appended to; empty: nothing is sent.
  static void setServerAddress(std::string address);
  static std::string serverAddress();

  // The worker: a POST of `postParam` when it has entries, else a GET; `getParam` goes
  // through baseInfoDict() into the query. nullptr when nothing was sent: with no server
  // address the failure block then hears a kErrorBadURL error; when the same POST is in flight
  // it hears kSimRequestDuplicateCode. Either comes on a later turn of the main queue.
  static Task requestPath(const std::string& path, const std::optional<LoadingDic>& loadingDic,
                          const fnd::Json& postParam, const fnd::Json& getParam, bool cache,
                          Success success, Failure failure);
  static Task requestPathQueryParam(const std::string& path,
                                    const std::optional<LoadingDic>& loadingDic,
                                    const fnd::Json& queryParam, bool cache, Success success,
                                    Failure failure);
  // The read request.
  static Task requestPathQueryParam(const std::string& path,
                                    const std::optional<LoadingDic>& loadingDic,
                                    const fnd::Json& queryParam, Success success,
                                    Failure failure);
  // The write request.
  static Task requestPath(const std::string& path, const std::optional<LoadingDic>& loadingDic,
                          const fnd::Json& postParam, Success success, Failure failure);

  // GET of `url` into the file at `path` (replaced); no server address, signature or
  // loading. The completion gets true on success.
  static Task download(const std::string& url, const std::string& path, Progress progress,
                       std::function<void(bool ok)> complete);

  // Whether `error` only says the request ended unanswered on purpose: its task was cancelled,
  // or what it was sent for has ended since (answerOutlivedItsSender()). The caller frees what
  // it held for the request and shows nothing.
  static bool isCancellation(const fnd::Error& error);
  // Whether such a cancellation stands for an answer that refused the request (a well-formed
  // reply that is no success): the server did nothing it asked for.
  static bool wasRefused(const fnd::Error& error);
  // Whether such a cancellation stands for a success answer: the server did what the request
  // asked, and its sender settles a write as taken (it is never offered again as unsent), though
  // the answer itself reaches it no further. A cancellation that is neither refused nor taken
  // came with no answer: whether a write was done is unknown.
  static bool wasTaken(const fnd::Error& error);

  // Adds "vqparam", the signature of the query text, and returns the query text with it.
  std::string queryStrAddSaltForQueryParam(fnd::Json& queryParam) const;
  // Adds "vqparam", the signature of the body text, and returns the signed text (the body
  // text without the signature entry).
  std::string postStrAddSaltForPostParam(fnd::Json& postParam) const;

  // 32 upper-case hex digits naming a request (one trailing "/" of the text ignored).
  static std::string keyForURLString(const std::string& text);
  // key=value pairs joined by "&", unescaped, in key order; empty for no entries.
  static std::string queryStrWithParam(const fnd::Json& param);

  // The reply cache: one file per request key in Caches/SimRequestCache.
  static std::string dirForCacheReqeust();
  static std::string cachePathForURLKey(const std::string& key);
  // The cached reply; null when there is none.
  static fnd::Json cacheDictForURLKey(const std::string& key);
  void saveResponseDict(const fnd::Json& reply, const std::string& key) const;
  static void clearCache();
  // Waits at most `limit` for the log lines and cache files of the replies already parsed;
  // false when some are still being written.
  static bool waitForReplyWrites(std::chrono::milliseconds limit);

  // Hooks, asked of the object serving the request. A reply that is not a JSON object
  // reaches them as null.
  // The query to send for the caller's query parameters; null for none.
  virtual fnd::Json baseInfoDict(const fnd::Json& queryParam);
  virtual bool isValidateJsonForJsonDict(const fnd::Json& reply);
  virtual bool isSuccessJsonForJsonDict(const fnd::Json& reply);
  // The payload the success block gets: the reply or a part of it (or a value that outlives
  // it), so a big reply reaches its caller without a copy.
  virtual const fnd::Json& handleSuccessJson(const fnd::Json& reply);
  // Asked for a well-formed failed reply: whether the failure block hears of it.
  virtual bool dealWithErrorCodeJson(const fnd::Json& reply);
  virtual fnd::Error errorForValidateJson(const fnd::Json& reply);
  // Asked first of the hooks when the answer comes, whatever it is, and again after the
  // error-code hook (which may end what the request was sent for): true when what the request
  // was sent for has ended since. The answer then reaches no later hook but the two that tell
  // a refusal (isValidateJsonForJsonDict, isSuccessJsonForJsonDict), not the reply cache and
  // not the caller, whose failure block hears a cancellation (kErrorCancelled) instead, as
  // from a cancelled task, so that it can free what it held; wasRefused() and wasTaken() tell
  // it whether the server refused the request or did it.
  virtual bool answerOutlivedItsSender();

  // Where requests go instead of the network (tests); nullptr restores the network. Writes
  // sent before no longer count as on their way: the same write may be sent again.
  static void setTransport(std::shared_ptr<net::Transport> transport);

 protected:
  static Task send(std::shared_ptr<SimRequest> manager, const std::string& path,
                   const std::optional<LoadingDic>& loadingDic, const fnd::Json& postParam,
                   const fnd::Json& getParam, bool cache, Success success, Failure failure);

  // The loading facade, in one place: what showLoading() shows is what dismissLoading() hides.
  static std::shared_ptr<SimOverlay> showLoading(long long loadingType, const std::shared_ptr<ui::View>& view);
  static void dismissLoading(const std::shared_ptr<SimOverlay>& shown);
  // A short error tip.
  static void showErrorTip(const std::string& text);
};

inline constexpr const char* kSimRequestErrorDomain = "SimRequestError";
// A POST dropped because the same one is in flight; nothing was sent.
inline constexpr long kSimRequestDuplicateCode = -2;
// In a cancellation's user info: the answer it stands for refused the request.
inline constexpr const char* kSimRequestRefusedKey = "refused";
// In a cancellation's user info: the answer it stands for was a success.
inline constexpr const char* kSimRequestTakenKey = "taken";

// What the caller of a request to `path` hears when it was not sent because the same one is
// still on its way.
fnd::Error ql_duplicateRequestError(const std::string& path);
// Tells `failure` so on a later turn of the main queue, as an answer would come.
void ql_reportDuplicateRequest(const std::string& path, std::function<void(const fnd::Error&)> failure);
