// The account requests of QLUserService: what each sends, and how a reply changes the
// signed-in user.
#include <nlohmann/json.hpp>

#include "core/net/QLCommonRequest.h"
#include "core/net/QLLoadParameter.h"
#include "core/services/QLPushService.h"
#include "core/services/QLUserService.h"
#include "core/services/UMengAnalyticsService.h"
#include "core/util/Error+QLAdditions.h"
#include "core/util/String+QLPhoneNumber.h"
#include "fnd/UserDefaults.h"

namespace {

constexpr long kQLArgumentErrorCode = 1;
constexpr const char* kQLBadMobileText = "手机号错误";
constexpr const char* kQLBadArgumentText = "参数错误";
constexpr const char* kQLBadUserText = "数据出错,请稍后重试";

fnd::Error accountArgumentError(const char* text) {
  return errorWithDomain(kQLBusinessErrorDomain, kQLArgumentErrorCode, text);
}

// The server's name of an SMS action; none for an index outside the two actions.
std::optional<std::string> accountSmsActionType(long long actionIndex) {
  if (actionIndex == kQLSmsActionRegister) return "register";
  if (actionIndex == kQLSmsActionForgetPassword) return "forgetpwd";
  return std::nullopt;
}

std::optional<SimRequest::LoadingDic> accountLoadingOf(
    const std::shared_ptr<QLLoadParameter>& loadParameter) {
  if (!loadParameter) return std::nullopt;
  return loadParameter->toDictionary();
}

SimRequest::Failure accountFailureTo(QLUserService::Completion complete) {
  return [complete = std::move(complete)](const auto&, const fnd::Error& error) { complete(error); };
}

// For the operations whose reply carries nothing the app reads.
void accountSend(const std::string& path, const std::shared_ptr<QLLoadParameter>& loadParameter,
                 const fnd::Json& body, QLUserService::Completion complete) {
  QLCommonRequest::requestPath(
      path, accountLoadingOf(loadParameter), body,
      [complete](const auto&, const fnd::Json&) { complete(std::nullopt); },
      accountFailureTo(complete));
}

}  // namespace

void QLUserService::sendCode(long long actionIndex, const std::string& mobile,
                             const std::shared_ptr<QLLoadParameter>& loadParameter,
                             Completion complete) {
  if (!isMobilePhoneNumber(mobile)) return complete(accountArgumentError(kQLBadMobileText));
  auto actionType = accountSmsActionType(actionIndex);
  if (!actionType) return complete(accountArgumentError(kQLBadArgumentText));
  accountSend("/common/sms/sendcode", loadParameter,
              {{"mobile", mobile}, {"actionType", *actionType}, {"userType", "parent"}},
              std::move(complete));
}

void QLUserService::verifyCode(long long actionIndex, const std::string& mobile,
                               const std::string& checkCode,
                               const std::shared_ptr<QLLoadParameter>& loadParameter,
                               Completion complete) {
  auto actionType = accountSmsActionType(actionIndex);
  if (!actionType) return complete(accountArgumentError(kQLBadArgumentText));
  accountSend("/common/sms/verifycode", loadParameter,
              {{"mobile", mobile},
               {"actionType", *actionType},
               {"userType", "parent"},
               {"code", checkCode}},
              std::move(complete));
}

void QLUserService::checkParentMobile(const std::string& mobile, Completion complete) {
  if (!isMobilePhoneNumber(mobile)) return complete(accountArgumentError(kQLBadMobileText));
  QLCommonRequest::requestPathQueryParam(
      "/parent/user/check-mobile", std::nullopt, {{"mobile", mobile}},
      [complete](const auto&, const fnd::Json&) { complete(std::nullopt); },
      accountFailureTo(complete));
}

namespace {

// Register and sign in: the reply's user becomes the signed-in one. The request is made
// outside every sign-in: whoever may still be signed in, it is not hers.
void accountSignIn(QLUserService& service, const std::string& path,
                   const std::shared_ptr<QLLoadParameter>& loadParameter, const fnd::Json& body,
                   QLUserService::Completion complete) {
  QLCommonRequest::requestPathOutsideSignIn(
      path, accountLoadingOf(loadParameter), body, "",
      [&service, complete](const auto&, const fnd::Json& payload) {
        auto user = QLBaseModel::modelWithJson<QLUser>(payload);
        if (!user) return complete(accountArgumentError(kQLBadUserText));
        auto leaving = service.user();
        const bool replaces = leaving && !leaving->token().empty() && service.isAnotherAccount(*user);
        if (replaces) service.oweLogout(leaving->token(), nullptr);
        // A sign-in the next start would not find is no success; this run keeps it, and the
        // parent's next try saves it again.
        const bool saved = service.userWantLogin(user);
        if (replaces) service.sendLogout(leaving->token(), nullptr, nullptr);
        if (!saved) return complete(accountArgumentError(kQLBadUserText));
        complete(std::nullopt);
      },
      accountFailureTo(complete));
}

}  // namespace

void QLUserService::registerWithMobile(const std::string& mobile, const std::string& password,
                                       const std::string& checkCode,
                                       const std::shared_ptr<QLLoadParameter>& loadParameter,
                                       Completion complete) {
  accountSignIn(*this, "/parent/user/register", loadParameter,
                {{"mobile", mobile}, {"password", password}, {"code", checkCode}},
                std::move(complete));
}

void QLUserService::loginWithMobile(const std::string& mobile, const std::string& password,
                                    const std::shared_ptr<QLLoadParameter>& loadParameter,
                                    Completion complete) {
  accountSignIn(*this, "/parent/user/login", loadParameter,
                {{"mobile", mobile}, {"password", password}}, std::move(complete));
}

void QLUserService::associateChildWithMobile(const std::string& mobile,
                                             const std::optional<std::string>& password,
                                             long long associateType,
                                             const std::shared_ptr<QLLoadParameter>& loadParameter,
                                             Completion complete) {
  UMengAnalyticsService::eventWithType(kQLEventMeConnectSubmit);
  QLCommonRequest::requestPath(
      "/parent/user/relation-student", accountLoadingOf(loadParameter),
      {{"mobile", mobile}, {"password", password.value_or("")}, {"type", associateType}},
      [this, associateType, complete](const auto&, const fnd::Json& payload) {
        std::shared_ptr<QLUser> linked = QLBaseModel::modelWithJson<QLUser>(payload);
        if (!linked) linked = user() ? user()->copyUser() : std::make_shared<QLUser>();
        // The link just made is the truth, whatever the reply's flags say.
        linked->setHasAssociate(true);
        linked->setHasSameMobileChild(associateType == kQLAssociateTypeSameMobile);
        // The link holds on the server; a flag this device could not keep comes back with the
        // parent's details the mine tab fetches.
        (void)updateCurrentUserWithUser(*linked);
        complete(std::nullopt);
      },
      accountFailureTo(complete));
}

void QLUserService::logoutWithCompletion(Completion complete) {
  auto current = user();
  const std::string token = current ? current->token() : std::string();
  // Without a token there is nothing for the server to revoke. Removing needs no free space;
  // what could not be removed was logged.
  if (token.empty()) {
    (void)userWantLogout(QLSignInEndKind::Chosen);
    if (complete) complete(std::nullopt);
    return;
  }
  // The device must stop receiving this parent's messages even if the server is not reached.
  auto& identifier = QLPushService::sharedInstance().pushIdentifier();
  identifier->setBPushUserID("");
  identifier->setBPushChannelID("");
  // A pair left on disk is unbound by the next start, which finds nobody signed in.
  (void)identifier->writePushIdentifier(fnd::UserDefaults::standard());
  const fnd::Json body = identifier->toDictionary();
  // Owed first: an app ended from here on sends it at its next start.
  oweLogout(token, body);
  // Here before the server is asked, whatever it does and however long it takes: an app ended
  // while the logout is on its way must not start again with her signed in.
  (void)userWantLogout(QLSignInEndKind::Chosen);
  sendLogout(token, body, std::move(complete));
}

void QLUserService::sendOwedLogouts() {
  for (const fnd::Json& owed : owedLogouts()) sendLogout(owed["token"].get<std::string>(), owed["body"], nullptr);
}

void QLUserService::sendLogout(const std::string& token, const fnd::Json& body, Completion complete) {
  // Its answer is nobody's, so it can end no one's sign-in here.
  QLCommonRequest::requestPathOutsideSignIn(
      "/parent/user/logout", std::nullopt, body, token,
      [this, token, complete](const auto&, const fnd::Json&) {
        settleOwedLogout(token);
        if (complete) complete(std::nullopt);
      },
      [this, token, complete](const auto&, const fnd::Error& error) {
        // The server's own refusal is its answer too; without one, the logout stays owed.
        if (error.domain == kQLBusinessErrorDomain && error.code != kQLMalformedReplyCode) settleOwedLogout(token);
        if (complete) complete(error);
      });
}

void QLUserService::resetMobile(const std::string& mobile, const std::string& password,
                                const std::string& checkCode,
                                const std::shared_ptr<QLLoadParameter>& loadParameter,
                                Completion complete) {
  accountSend("/parent/user/forget-password", loadParameter,
              {{"mobile", mobile}, {"newPassword", password}, {"passwordCode", checkCode}},
              std::move(complete));
}
