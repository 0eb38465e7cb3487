#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/net/SimRequest.h"

// The app's request class: every service and screen sends its requests here. It adds the
// common parameters to every query, reads the reply envelope {"code", "msg", "data"}, acts on
// the codes that concern the whole app, and gives the texts shown for errors.
class QLCommonRequest : public SimRequest {
 public:
  static Task requestPath(const std::string& path, const std::optional<LoadingDic>& loadingDic,
                          const fnd::Json& postParam, const fnd::Json& getParam, bool cache,
                          Success success, Failure failure);
  static Task requestPathQueryParam(const std::string& path,
                                    const std::optional<LoadingDic>& loadingDic,
                                    const fnd::Json& queryParam, bool cache, Success success,
                                    Failure failure);
  // Reads.
  static Task requestPathQueryParam(const std::string& path,
                                    const std::optional<LoadingDic>& loadingDic,
                                    const fnd::Json& queryParam, Success success,
                                    Failure failure);
  // Writes.
  static Task requestPath(const std::string& path, const std::optional<LoadingDic>& loadingDic,
                          const fnd::Json& postParam, Success success, Failure failure);
  // A read whose query carries passwords, since the server takes them that way: its reply
  // never enters the URL cache and a transport error hands on no URL, so the query goes
  // nowhere but to the server. The request layer's log line names the path only.
  static Task requestPathSecretQueryParam(const std::string& path,
                                          const std::optional<LoadingDic>& loadingDic,
                                          const fnd::Json& queryParam, Success success,
                                          Failure failure);
  // A request made outside every sign-in in use (a POST of `postParam`, or a query request
  // when it has no entries): signing a parent in (signing in, registering), or ending the
  // sign-in of a parent the device is leaving. It carries `token` as its sign-in token (none
  // when empty), whatever the common parameters hold, so it never speaks for the parent
  // signed in now; its answer reaches the caller whoever is signed in by then, and an expiry
  // in it ends no sign-in.
  static Task requestPathOutsideSignIn(const std::string& path,
                                       const std::optional<LoadingDic>& loadingDic,
                                       const fnd::Json& postParam, const std::string& token,
                                       Success success, Failure failure);

  // The text to show for an error: the server's "msg", else the error's description, else a
  // fallback; for transport errors, whether the network is missing; empty for a POST dropped
  // because the same one is in flight, whose own answer is shown, and for a cancellation.
  static std::string msgOfError(const fnd::Error& error);
  // Shows msgOfError() as the error tip, when there is one.
  static void showCommonErrorInfo(const fnd::Error& error);

  // The integer value of a reply's "code" (a number or numeric text); 0 when there is none.
  static long long codeOfReply(const fnd::Json& reply);

  // The caller's entries with the common parameters over them; notes the sign-in token sent.
  fnd::Json baseInfoDict(const fnd::Json& queryParam) override;
  // An object with a "code" entry.
  bool isValidateJsonForJsonDict(const fnd::Json& reply) override;
  // "code" 99999.
  bool isSuccessJsonForJsonDict(const fnd::Json& reply) override;
  // "data", null when missing.
  const fnd::Json& handleSuccessJson(const fnd::Json& reply) override;
  // Acts on the app-wide codes and keeps no failed reply from the caller. An expired
  // sign-in (20003) forces a new sign-in only for a request sent under the sign-in in use now
  // with its token: a request that belongs to nobody (sent while nobody was signed in, or
  // outside every sign-in) has no sign-in to end, and its expiry is a plain failure.
  bool dealWithErrorCodeJson(const fnd::Json& reply) override;
  // The server's code with the reply as user info; 10001 for a malformed reply.
  fnd::Error errorForValidateJson(const fnd::Json& reply) override;
  // A request sent while a parent was signed in is hers alone: once her sign-in has ended
  // (she signed out, it expired, anyone signed in since), its answer belongs to nobody on the
  // device. One sent while nobody was signed in, or outside every sign-in, is nobody's and
  // always answered.
  bool answerOutlivedItsSender() override;

 private:
  // The "token" entry of the common parameters; empty while nobody is signed in.
  static std::string signInToken(const fnd::Json& commonParameter);

  std::string sentToken_;
  // The sign-in the request was sent under; none while nobody was signed in, and none for a
  // request outside every sign-in.
  std::optional<std::uint64_t> sentSignIn_;
  // For a request outside every sign-in: the token it carries instead of the common one.
  std::optional<std::string> tokenOutsideSignIn_;
};

inline constexpr const char* kQLBusinessErrorDomain = "com.orvane.business.domain";
inline constexpr long kQLSuccessCode = 99999;
// Set by the app: the reply was not an object or had no "code".
inline constexpr long kQLMalformedReplyCode = 10001;
// This app version may no longer be used.
inline constexpr long kQLVersionUnusableCode = 10005;
// The sign-in is no longer valid.
inline constexpr long kQLSignInExpiredCode = 20003;
