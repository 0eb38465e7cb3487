#include "core/net/SimRequest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "fnd/AtomicFile.h"
#include "fnd/Digest.h"
#include "fnd/DispatchQueue.h"
#include "fnd/Log.h"
#include "fnd/MainThread.h"
#include "fnd/Paths.h"
#include "fnd/RunLoop.h"
#include "fnd/Settings.h"
#include "kit/SimLoading.h"
#include "net/HttpTask.h"
#include "net/JsonRequestSerializer.h"
#include "net/NetError.h"
#include "net/QueryString.h"
#include "net/Transport.h"


namespace {

constexpr const char* kSignatureKey = "vqparam";
// The empty signature entry as the JSON writer puts it into a body.
constexpr std::string_view kEmptySignatureEntry = R"("vqparam":"")";

std::string& serverAddressStorage() {
  static std::string address;
  return address;
}

std::shared_ptr<net::Transport>& transportOverride() {
  static std::shared_ptr<net::Transport> transport;
  return transport;
}

// Keys of the POSTs whose reply has not arrived yet (main thread only), each with the
// transport generation it was sent under. A write sent through a transport that has since
// been replaced (a test's) no longer holds its key, and its late failure frees nothing that
// a write sent under the new one holds.
std::map<std::string, std::uint64_t>& inFlightKeys() {
  static std::map<std::string, std::uint64_t> keys;
  return keys;
}

std::uint64_t& transportGeneration() {
  static std::uint64_t generation = 0;
  return generation;
}

struct ReplyCacheDir {
  std::mutex mutex;
  std::optional<std::filesystem::path> path;
};
ReplyCacheDir& replyCacheDir() {
  static ReplyCacheDir dir;
  return dir;
}

// Call with dir.mutex held.
const std::filesystem::path& replyCachePathLocked(ReplyCacheDir& dir) {
  if (!dir.path) dir.path = fnd::Paths::caches() / "SimRequestCache";
  return *dir.path;
}

// Replies are logged here, in the order they were parsed, beside their delivery.
fnd::SerialQueue& replyLogQueue() {
  static fnd::SerialQueue queue("SimRequestReplyLog");
  return queue;
}

fnd::SerialQueue& replyCacheQueue() {
  static fnd::SerialQueue queue("kCommoneQuestQueue");
  return queue;
}

// A log line shows this much of a reply; a huge reply would otherwise take longer to log
// than to fetch.
constexpr std::size_t kLoggedReplyBytes = 4096;

// What an answer that came too late for its sender said of the request: nothing (none came, or
// one that cannot be read), a refusal, or that it was done.
enum class LateAnswer { Unknown, Refused, Taken };

bool userInfoFlag(const fnd::Error& error, const char* key) {
  if (!SimRequest::isCancellation(error) || !error.userInfo.is_object()) return false;
  auto it = error.userInfo.find(key);
  return it != error.userInfo.end() && it->is_boolean() && it->get<bool>();
}

// `replyBytes`: the size of the reply as it came, told after a cut; unknown (0) for a cached one.
void logReply(const std::string& prefix, const std::string& path, const fnd::Json& reply,
              std::size_t replyBytes) {
  // The reply carries the sign-in token among other things: secret values never reach the log.
  // Only the logged head (and the byte after it, to see where a character ends) is redacted.
  std::string text = reply.is_object() ? fnd::redactedHead(reply, kLoggedReplyBytes + 1).text
                                       : std::string("(null)");
  if (text.size() > kLoggedReplyBytes) {
    std::size_t cut = kLoggedReplyBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8
    text.resize(cut);
    text += replyBytes > 0 ? "… (" + std::to_string(replyBytes) + " bytes)" : std::string("…");
  }
  fnd::log(prefix + path + (prefix.empty() ? " jsonDict:" : " \njsonDict:") + text);
}
}  // namespace

SimRequest::SimRequest() : net::HttpClient(transportOverride()) {
  requestSerializer().setTimeoutInterval(fnd::Seconds(60));
  responseSerializer().setAcceptableContentTypes(
      {"application/json", "text/json", "text/javascript"});
  responseSerializer().setAcceptableStatusCodes(200, 299);
}

SimRequest::~SimRequest() = default;

void SimRequest::setServerAddress(std::string address) {
  serverAddressStorage() = std::move(address);
}

std::string SimRequest::serverAddress() { return serverAddressStorage(); }

void SimRequest::setTransport(std::shared_ptr<net::Transport> transport) {
  transportOverride() = std::move(transport);
  ++transportGeneration();
}

SimRequest::Task SimRequest::requestPath(const std::string& path,
                                         const std::optional<LoadingDic>& loadingDic,
                                         const fnd::Json& postParam, const fnd::Json& getParam,
                                         bool cache, Success success, Failure failure) {
  return send(std::make_shared<SimRequest>(), path, loadingDic, postParam, getParam, cache,
              std::move(success), std::move(failure));
}

SimRequest::Task SimRequest::requestPathQueryParam(const std::string& path,
                                                   const std::optional<LoadingDic>& loadingDic,
                                                   const fnd::Json& queryParam, bool cache,
                                                   Success success, Failure failure) {
  return requestPath(path, loadingDic, nullptr, queryParam, cache, std::move(success),
                     std::move(failure));
}

SimRequest::Task SimRequest::requestPathQueryParam(const std::string& path,
                                                   const std::optional<LoadingDic>& loadingDic,
                                                   const fnd::Json& queryParam, Success success,
                                                   Failure failure) {
  return requestPath(path, loadingDic, nullptr, queryParam, false, std::move(success),
                     std::move(failure));
}

SimRequest::Task SimRequest::requestPath(const std::string& path,
                                         const std::optional<LoadingDic>& loadingDic,
                                         const fnd::Json& postParam, Success success,
                                         Failure failure) {
  return requestPath(path, loadingDic, postParam, nullptr, false, std::move(success),
                     std::move(failure));
}

SimRequest::Task SimRequest::send(std::shared_ptr<SimRequest> manager, const std::string& path,
                                  const std::optional<LoadingDic>& loadingDic,
                                  const fnd::Json& postParam, const fnd::Json& getParam,
                                  bool cache, Success success, Failure failure) {
  FND_ASSERT_MAIN_THREAD();
  const std::string address = serverAddress();
  if (address.empty()) {
    // Silence here would leave the caller's screen waiting for ever.
    if (failure) {
      fnd::mainQueue().async([manager, failure, path] {
        failure(manager, net::makeNetError(net::kErrorBadURL, path, "no server address is set"));
      });
    }
    return nullptr;
  }

  const std::string urlText = address + path;
  fnd::Json query = manager->baseInfoDict(getParam);
  if (!query.is_object()) query = fnd::Json::object();
  const std::string queryText = manager->queryStrAddSaltForQueryParam(query);

  const bool isPost = postParam.is_object() && !postParam.empty();
  fnd::Json body;
  std::string keyText;
  if (isPost) {
    body = postParam;
    keyText = urlText + queryText + manager->postStrAddSaltForPostParam(body);
  } else {
    keyText = urlText + queryText;
  }
  const std::string key = keyForURLString(keyText);

  const std::uint64_t generation = transportGeneration();
  if (isPost) {
    auto [held, sent] = inFlightKeys().try_emplace(key, generation);
    if (!sent && held->second == generation) {
      // A second tap on a submit button must not send the same write twice. Its caller still
      // hears, on a later turn like any answer, so a button it marked busy is freed; the first
      // request's answer goes to the first caller alone.
      if (failure) {
        ql_reportDuplicateRequest(path, [manager, failure](const fnd::Error& error) { failure(manager, error); });
      }
      return nullptr;
    }
    held->second = generation;
  }

  const LoadingDic loading = loadingDic.value_or(LoadingDic{});
  // The view holds its loading until the reply; its own, since a later request in the same
  // view (of the next parent, or a newer page) shows one of its own that this one's end must
  // leave alone.
  std::shared_ptr<SimOverlay> shown;
  if (loading.loadingType != 0) shown = showLoading(loading.loadingType, loading.loadingView);

  auto cachedDelivered = std::make_shared<bool>(false);
  if (cache && loading.returnType == 1) {
    fnd::Json cached = cacheDictForURLKey(key);
    if (!cached.is_null()) {
      dismissLoading(shown);
      if (success) success(manager, manager->handleSuccessJson(cached));
      *cachedDelivered = true;
    }
  }

  auto finish = [key, shown, generation] {
    const auto held = inFlightKeys().find(key);
    if (held != inFlightKeys().end() && held->second == generation) inFlightKeys().erase(held);
    dismissLoading(shown);
  };

  // Logged on a queue of its own while the reply is delivered: neither the main thread nor
  // the reply's way to the caller waits for it, and the reply is shared, not copied.
  manager->setReplyObserver([path](const net::HttpResponse& response,
                                   std::shared_ptr<const fnd::Json> object) {
    replyLogQueue().async([path, object = std::move(object), bytes = response.body.size()] {
      logReply("", path, *object, bytes);
    });
  });
  // Told instead of an answer that came too late for its sender, with what that answer said.
  auto cancelled = [manager, path, failure](LateAnswer said) {
    if (!failure) return;
    fnd::Error error = net::makeNetError(net::kErrorCancelled, path);
    if (said == LateAnswer::Refused) error.userInfo[kSimRequestRefusedKey] = true;
    if (said == LateAnswer::Taken) error.userInfo[kSimRequestTakenKey] = true;
    failure(manager, error);
  };
  auto onReply = [manager, key, cache, success, failure, finish, cancelled](const fnd::Json& object) {
    finish();
    static const fnd::Json kNull;
    const fnd::Json& reply = object.is_object() ? object : kNull;
    // The sender learns no more than whether it was done: a write refused or taken under an
    // ended sign-in is not one whose outcome is unknown.
    const auto said = [&] {
      if (!manager->isValidateJsonForJsonDict(reply)) return LateAnswer::Unknown;
      return manager->isSuccessJsonForJsonDict(reply) ? LateAnswer::Taken : LateAnswer::Refused;
    };
    if (manager->answerOutlivedItsSender()) return cancelled(said());
    if (manager->isSuccessJsonForJsonDict(reply)) {
      if (cache) manager->saveResponseDict(reply, key);
      if (success) success(manager, manager->handleSuccessJson(reply));
      return;
    }
    // The error-code hook is asked only of a well-formed reply; it may keep it from the caller.
    if (!manager->isValidateJsonForJsonDict(reply) || manager->dealWithErrorCodeJson(reply)) {
      // The hook may have ended what the request was sent for (an expired sign-in is signed
      // out): then the reply is as late as one that came after, and refused.
      if (manager->answerOutlivedItsSender()) return cancelled(said());
      if (failure) failure(manager, manager->errorForValidateJson(reply));
    }
  };
  auto onFailure = [manager, path, key, cache, success, failure, finish, cachedDelivered,
                    cancelled](const fnd::Error& error) {
    finish();
    if (manager->answerOutlivedItsSender()) return cancelled(LateAnswer::Unknown);
    if (*cachedDelivered) return;
    if (cache) {
      fnd::Json cached = cacheDictForURLKey(key);
      if (!cached.is_null() && manager->isSuccessJsonForJsonDict(cached)) {
        logReply("***User Cahce ** ", path, cached, 0);
        if (success) success(manager, manager->handleSuccessJson(cached));
        return;
      }
    }
    if (failure) failure(manager, error);
  };

  if (isPost) {
    return manager->post(urlText + "?" + queryText, body, onReply, onFailure);
  }
  return manager->get(urlText, query, onReply, onFailure);
}

SimRequest::Task SimRequest::download(const std::string& url, const std::string& path,
                                      Progress progress, std::function<void(bool ok)> complete) {
  FND_ASSERT_MAIN_THREAD();
  auto manager = std::make_shared<SimRequest>();
  // Nothing is appended: a download file is replaced, never extended.
  return manager->net::HttpClient::download(
      url, path, std::move(progress), [manager, complete](const fnd::OptionalError& error) {
        if (complete) complete(!error);
      });
}

std::string SimRequest::queryStrAddSaltForQueryParam(fnd::Json& queryParam) const {
  const std::string text = net::queryString(queryParam);
  queryParam[kSignatureKey] = fnd::md5Hex(text + fnd::Settings::shared().querySalt, true);
  return net::queryString(queryParam);
}

std::string SimRequest::postStrAddSaltForPostParam(fnd::Json& postParam) const {
  postParam[kSignatureKey] = "";
  std::string text = net::JsonRequestSerializer::bodyText(postParam);
  const std::string before = "," + std::string(kEmptySignatureEntry);
  const std::string after = std::string(kEmptySignatureEntry) + ",";
  if (auto at = text.find(before); at != std::string::npos) {
    text.erase(at, before.size());
  } else if (auto at2 = text.find(after); at2 != std::string::npos) {
    text.erase(at2, after.size());
  }
  postParam[kSignatureKey] = fnd::md5Hex(text + fnd::Settings::shared().bodySalt, true);
  return text;
}

std::string SimRequest::keyForURLString(const std::string& text) {
  std::string_view rest = text;
  if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  return fnd::md5Hex(rest, true);
}

std::string SimRequest::queryStrWithParam(const fnd::Json& param) {
  if (!param.is_object()) return {};
  std::string out;
  for (auto it = param.begin(); it != param.end(); ++it) {
    if (!out.empty()) out += '&';
    out += it.key() + "=" +
           (it->is_string() ? it->get<std::string>()
                            : (it->is_number() || it->is_boolean() ? net::numberText(*it)
                                                                   : it->dump()));
  }
  return out;
}

std::string SimRequest::dirForCacheReqeust() {
  auto& dir = replyCacheDir();
  std::lock_guard lock(dir.mutex);
  const auto& path = replyCachePathLocked(dir);
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return path.string();
}

std::string SimRequest::cachePathForURLKey(const std::string& key) {
  return (std::filesystem::path(dirForCacheReqeust()) / key).string();
}

fnd::Json SimRequest::cacheDictForURLKey(const std::string& key) {
  const std::string path = cachePathForURLKey(key);
  std::string text;
  // Through the write queue, so a read right after a write sees it.
  replyCacheQueue().sync([&] {
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
  });
  fnd::Json reply = fnd::Json::parse(text, nullptr, false);
  return reply.is_object() ? reply : fnd::Json();
}

void SimRequest::saveResponseDict(const fnd::Json& reply, const std::string& key) const {
  std::string path = cachePathForURLKey(key);
  std::string text = reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // A failed write only costs the cache entry.
  replyCacheQueue().async([path = std::move(path), text = std::move(text)] {
    (void)fnd::writeFileAtomically(path, text, 0600);
  });
}

bool SimRequest::waitForReplyWrites(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  const auto left = [&] {
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()));
  };
  return replyLogQueue().waitUntilIdle(left()) && replyCacheQueue().waitUntilIdle(left());
}

void SimRequest::clearCache() {
  auto& dir = replyCacheDir();
  std::lock_guard lock(dir.mutex);
  // Also when this process never used the cache: an earlier one may have filled it.
  std::error_code ec;
  std::filesystem::remove_all(replyCachePathLocked(dir), ec);
}

fnd::Json SimRequest::baseInfoDict(const fnd::Json&) { return nullptr; }
bool SimRequest::isValidateJsonForJsonDict(const fnd::Json&) { return true; }
bool SimRequest::isSuccessJsonForJsonDict(const fnd::Json&) { return true; }
const fnd::Json& SimRequest::handleSuccessJson(const fnd::Json&) {
  static const fnd::Json kNoPayload;
  return kNoPayload;
}
bool SimRequest::dealWithErrorCodeJson(const fnd::Json&) { return true; }
bool SimRequest::answerOutlivedItsSender() { return false; }

fnd::Error SimRequest::errorForValidateJson(const fnd::Json& reply) {
  return fnd::Error{kSimRequestErrorDomain, -1, "", reply.is_object() ? reply : fnd::Json::object()};
}

std::shared_ptr<SimOverlay> SimRequest::showLoading(long long loadingType, const std::shared_ptr<ui::View>& view) {
  return loadingType == 1 ? SimLoading::showEmptyLoadingInView(view) : SimLoading::showOverlayLoadingInView(view);
}

void SimRequest::dismissLoading(const std::shared_ptr<SimOverlay>& shown) { SimLoading::dismiss(shown); }

void SimRequest::showErrorTip(const std::string& text) { SimLoading::showLoadingType(2, text); }

bool SimRequest::isCancellation(const fnd::Error& error) {
  return error.domain == net::kNetErrorDomain && error.code == net::kErrorCancelled;
}

bool SimRequest::wasRefused(const fnd::Error& error) { return userInfoFlag(error, kSimRequestRefusedKey); }

bool SimRequest::wasTaken(const fnd::Error& error) { return userInfoFlag(error, kSimRequestTakenKey); }

fnd::Error ql_duplicateRequestError(const std::string& path) {
  return fnd::Error{kSimRequestErrorDomain, kSimRequestDuplicateCode,
                    "the same request is still on its way: " + path, fnd::Json::object()};
}

void ql_reportDuplicateRequest(const std::string& path, std::function<void(const fnd::Error&)> failure) {
  fnd::mainQueue().async([path, failure = std::move(failure)] {
    if (failure) failure(ql_duplicateRequestError(path));
  });
}
