/*
 * Builds and sends the app's requests and turns their replies into payloads, errors and tips. Each
 * static entry point creates a fresh QLCommonRequest, sets what that one request needs (no URL
 * cache, a token of its own, or a failure wrapper that drops the URL) and hands it to send().
 * baseInfoDict() records on that object the token and sign-in serial the query went out under.
 * answerOutlivedItsSender() and dealWithErrorCodeJson() compare those records with the sign-in in
 * use when they run. msgOfError() and showCommonErrorInfo() turn any resulting error into the tip
 * text shown to the user.
 */
#include "core/net/QLCommonRequest.h"

#include <nlohmann/json.hpp>

#include <memory>

#include "core/model/QLEnviroment.h"
#include "core/net/QLNetworkReachability.h"
#include "core/services/QLCheckUpdate.h"
#include "core/services/QLRiskControlManager.h"
#include "core/services/QLUserService.h"
#include "fnd/JsonInteger.h"
#include "net/NetError.h"

namespace {

// Fallback tip for a business error whose reply has no text "msg" and whose error has no
// description.
constexpr const char* kRequestFailedText = "网络请求失败";
// Transport-error tip while networkStatus() reports 0.
constexpr const char* kNoNetworkText = "网络连接失败";
// Transport-error tip for any other network status.
constexpr const char* kDataFailedText = "数据请求失败";
// Shown by dealWithErrorCodeJson() for code 10005; showCommonErrorInfo() stays silent for that
// code so this is the only tip.
constexpr const char* kVersionUnusableText = "当前版本不可用，需要更新至最新版本";

}  // namespace

QLCommonRequest::Task QLCommonRequest::requestPath(const std::string& path,
                                                   const std::optional<LoadingDic>& loadingDic,
                                                   const fnd::Json& postParam,
                                                   const fnd::Json& getParam, bool cache,
                                                   Success success, Failure failure) {
  // A new instance per call keeps sentToken_, sentSignIn_ and tokenOutsideSignIn_ from ever being
  // shared between two requests.
  return send(std::make_shared<QLCommonRequest>(), path, loadingDic, postParam, getParam, cache,
              std::move(success), std::move(failure));
}

QLCommonRequest::Task QLCommonRequest::requestPathQueryParam(
    const std::string& path, const std::optional<LoadingDic>& loadingDic,
    const fnd::Json& queryParam, bool cache, Success success, Failure failure) {
  // A null post body makes this a query request; the caller's cache choice is passed on unchanged.
  return requestPath(path, loadingDic, nullptr, queryParam, cache, std::move(success),
                     std::move(failure));
}

QLCommonRequest::Task QLCommonRequest::requestPathQueryParam(
    const std::string& path, const std::optional<LoadingDic>& loadingDic,
    const fnd::Json& queryParam, Success success, Failure failure) {
  // Reads without a cache flag are sent uncached.
  return requestPath(path, loadingDic, nullptr, queryParam, false, std::move(success),
                     std::move(failure));
}

QLCommonRequest::Task QLCommonRequest::requestPath(const std::string& path,
                                                   const std::optional<LoadingDic>& loadingDic,
                                                   const fnd::Json& postParam, Success success,
                                                   Failure failure) {
  // A null query and no caching: the body goes out as a POST.
  return requestPath(path, loadingDic, postParam, nullptr, false, std::move(success),
                     std::move(failure));
}

QLCommonRequest::Task QLCommonRequest::requestPathSecretQueryParam(
    const std::string& path, const std::optional<LoadingDic>& loadingDic,
    const fnd::Json& queryParam, Success success, Failure failure) {
  auto manager = std::make_shared<QLCommonRequest>();
  // Set before send(), which is handed this already configured instance.
  manager->setUsesURLCache(false);
  // The wrapper is non-null even when failure is null, so it checks failure itself. It copies the
  // error and drops only the URL entry, and only from transport errors whose user info is an
  // object. Business errors, whose user info is the reply, pass through untouched.
  Failure withoutURL = [failure = std::move(failure)](const std::shared_ptr<SimRequest>& request,
                                                      const fnd::Error& error) {
    if (!failure) return;
    fnd::Error scrubbed = error;
    if (scrubbed.domain == net::kNetErrorDomain && scrubbed.userInfo.is_object()) {
      scrubbed.userInfo.erase(net::kErrorURLKey);
    }
    failure(request, scrubbed);
  };
  return send(manager, path, loadingDic, nullptr, queryParam, false, std::move(success),
              std::move(withoutURL));
}

QLCommonRequest::Task QLCommonRequest::requestPathOutsideSignIn(
    const std::string& path, const std::optional<LoadingDic>& loadingDic,
    const fnd::Json& postParam, const std::string& token, Success success, Failure failure) {
  auto manager = std::make_shared<QLCommonRequest>();
  // Set before send() so that baseInfoDict() sees it when the query is built. An empty token still
  // counts as set and means the query carries no token at all.
  manager->tokenOutsideSignIn_ = token;
  return send(manager, path, loadingDic, postParam, nullptr, false, std::move(success),
              std::move(failure));
}

long long QLCommonRequest::codeOfReply(const fnd::Json& reply) {
  // 0 also stands for a missing code, so a caller that must tell the two apart checks
  // isValidateJsonForJsonDict() first.
  if (!reply.is_object()) return 0;
  auto it = reply.find("code");
  // jsonInteger accepts numbers and numeric text, saturates out-of-range values and drops
  // fractions: 1e19 gives 9223372036854775807 and 99999.9 gives 99999.
  return it == reply.end() ? 0 : fnd::jsonInteger(*it);
}

fnd::Json QLCommonRequest::baseInfoDict(const fnd::Json& queryParam) {
  // A caller query that is not an object (null, an array) is replaced by an empty object.
  fnd::Json query = queryParam.is_object() ? queryParam : fnd::Json::object();
  const fnd::Json common = QLEnviroment::enviroment().commonParameter();
  // Common entries overwrite the caller's entries of the same key: a caller's "source" of "mine"
  // is replaced by the common one.
  for (auto it = common.begin(); it != common.end(); ++it) query[it.key()] = *it;
  if (tokenOutsideSignIn_) {
    // The entry keeps the shape of a signed-out request: left out when there is no token.
    query.erase("token");
    if (!tokenOutsideSignIn_->empty()) query["token"] = *tokenOutsideSignIn_;
    // Returns before sentToken_ and sentSignIn_ are recorded, so the request belongs to no
    // sign-in. answerOutlivedItsSender() then stays false, and a 20003 reply never reaches the
    // risk manager.
    return query;
  }
  // Recorded while the query is built, so later checks compare against the sign-in the request
  // actually went out under, not the one in use when the answer comes.
  sentToken_ = signInToken(common);
  const auto& users = QLUserService::sharedUserService();
  // Left empty while nobody is signed in, which makes the request nobody's.
  if (users.userAvailable()) sentSignIn_ = users.signInSerial();
  return query;
}

bool QLCommonRequest::answerOutlivedItsSender() {
  // False when no sign-in was recorded. Otherwise it turns true as soon as the serial changes,
  // even when the same parent signs out and back in.
  return sentSignIn_ && *sentSignIn_ != QLUserService::sharedUserService().signInSerial();
}

std::string QLCommonRequest::signInToken(const fnd::Json& commonParameter) {
  auto it = commonParameter.find("token");
  // A missing or non-string token counts as empty.
  return it != commonParameter.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool QLCommonRequest::isValidateJsonForJsonDict(const fnd::Json& reply) {
  // The key's presence is enough here; its value, number or text, is judged by codeOfReply().
  return reply.is_object() && reply.contains("code");
}

bool QLCommonRequest::isSuccessJsonForJsonDict(const fnd::Json& reply) {
  // Text "99999" passes too, since codeOfReply() parses numeric text.
  return isValidateJsonForJsonDict(reply) && codeOfReply(reply) == kQLSuccessCode;
}

const fnd::Json& QLCommonRequest::handleSuccessJson(const fnd::Json& reply) {
  // A function-local static lets a reference be returned for a missing "data". Otherwise the
  // reference points into reply, which must outlive its use.
  static const fnd::Json kNoData;
  if (!reply.is_object()) return kNoData;
  auto it = reply.find("data");
  return it == reply.end() ? kNoData : *it;
}

bool QLCommonRequest::dealWithErrorCodeJson(const fnd::Json& reply) {
  switch (codeOfReply(reply)) {
    case kQLVersionUnusableCode:
      showErrorTip(kVersionUnusableText);
      // The tip is shown here rather than by the caller, and showCommonErrorInfo() relies on that
      // to stay silent for 10005.
      QLCheckUpdate::checkUpdateForce(true);
      break;
    case kQLSignInExpiredCode:
      // Only the sign-in the request was sent under can have expired (an answer that outlived
      // it never gets here); nobody's request has none.
      if (sentSignIn_ && sentToken_ == signInToken(QLEnviroment::enviroment().commonParameter())) {
        QLRiskControlManager::shareManager().handleRiskError(kQLSignInExpiredCode);
      }
      break;
    default:
      break;
  }
  // Returned for every code, including those this switch ignores.
  return true;
}

fnd::Error QLCommonRequest::errorForValidateJson(const fnd::Json& reply) {
  if (!isValidateJsonForJsonDict(reply)) {
    // A malformed reply gets an empty object as user info rather than the reply, so msgOfError()
    // falls back to the generic text.
    return fnd::Error{kQLBusinessErrorDomain, kQLMalformedReplyCode, "", fnd::Json::object()};
  }
  // The whole reply travels as user info so msgOfError() can read its "msg".
  return fnd::Error{kQLBusinessErrorDomain, static_cast<long>(codeOfReply(reply)), "", reply};
}

std::string QLCommonRequest::msgOfError(const fnd::Error& error) {
  // The request on its way answers for both; a word now would come before its outcome.
  if (error.domain == kSimRequestErrorDomain && error.code == kSimRequestDuplicateCode) return "";
  // Cancellations include answers that outlived their sign-in; none of them shows a tip.
  if (isCancellation(error)) return "";
  if (error.domain == kQLBusinessErrorDomain) {
    // An empty "msg" is the server asking for no tip; one that is no text falls back like a
    // missing one.
    if (error.userInfo.is_object()) {
      auto msg = error.userInfo.find("msg");
      // A string "msg" wins even when empty, which is how an empty msg suppresses the tip; a null
      // or non-string msg falls through.
      if (msg != error.userInfo.end() && msg->is_string()) return msg->get<std::string>();
    }
    if (!error.description.empty()) return error.description;
    return kRequestFailedText;
  }
  // Every remaining error is treated as a transport error. Its text depends only on the current
  // reachability, not on the error's code.
  return QLNetworkReachability::shareReachability().networkStatus() == 0 ? kNoNetworkText
                                                                         : kDataFailedText;
}

void QLCommonRequest::showCommonErrorInfo(const fnd::Error& error) {
  // The reply's own tip already says the version is unusable; a second would replace it
  // before it can be read.
  if (error.domain == kQLBusinessErrorDomain && error.code == kQLVersionUnusableCode) return;
  const std::string text = msgOfError(error);
  // An empty text shows no tip at all: a duplicate, a cancellation or an empty server msg.
  if (!text.empty()) showErrorTip(text);
}
