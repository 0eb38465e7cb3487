#include "core/services/QLPushService.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>

#include "core/model/QLConfigService.h"
#include "core/model/QLEnviroment.h"
#include "core/model/QLPushModel.h"
#include "core/net/QLCommonRequest.h"
#include "core/portal/QLPortal.h"
#include "core/portal/QLTabRootLink.h"
#include "core/services/QLUserService.h"
#include "core/util/Device+Hardware.h"
#include "core/util/String+QLURL.h"
#include "fnd/RunLoop.h"
#include "fnd/Settings.h"
#include "fnd/UserDefaults.h"
#include "kit/QLAlertView.h"
#include "push/PushClient.h"
#include "ui/Application.h"

namespace {

constexpr const char* kAddDevicePath = "/parent/user/add-device";
constexpr const char* kDefaultMessage = "收到一条消息";
constexpr const char* kCancelTitle = "取消";
constexpr const char* kLookTitle = "看看";
constexpr double kNotificationSettingsSinceVersion = 8.0;

std::string textOfBinding(const fnd::Json& result, const char* key) {
  if (!result.is_object()) return "";
  auto it = result.find(key);
  return it != result.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string hexOf(const std::vector<unsigned char>& bytes) {
  std::string hex;
  hex.reserve(bytes.size() * 2);
  char pair[3];
  for (unsigned char byte : bytes) {
    std::snprintf(pair, sizeof pair, "%02x", byte);
    hex += pair;
  }
  return hex;
}

std::function<bool()>& launchingFlag() {
  static std::function<bool()> flag;
  return flag;
}

}  // namespace

QLPushService& QLPushService::sharedInstance() {
  static QLPushService* service = new QLPushService();
  return *service;
}

QLPushService::QLPushService()
    : pushIdentifier_(QLPushIdentifier::readPushIdentifier(fnd::UserDefaults::standard())),
      didLoginObserver_(fnd::NotificationCenter::defaultCenter().addObserver(
          kQLUserDidLoginNotification, nullptr, [this](const fnd::Notification&) { tellServerAtSignIn(); })) {}

void QLPushService::tellServerAtSignIn() {
  // A sign-out forgets the ids; binding again brings them back for the parent signed in now,
  // so the server's record of this device names her and nobody before her.
  if (pushIdentifier_->isInvalid() && !QLEnviroment::enviroment().pushToken().empty()) {
    bindChannel();
    return;
  }
  updateBPushInfoToServer();
}

void QLPushService::startPush(const fnd::Json& launchOptions) {
  auto& client = push::PushClient::shared();
  if (!QLUserService::sharedUserService().userAvailable() && !pushIdentifier_->bPushUserID().empty()) {
    client.unbindChannel();
    // The channel is unbound either way; the store logged the failure and writes again at
    // its next change.
    (void)pushIdentifier_->cleanIdentifier(fnd::UserDefaults::standard());
  }
  client.registerChannel(launchOptions, fnd::Settings::shared().pushApiKey,
                         push::PushClient::kPushModeProduction);
  registerRemoteNotification();
}

void QLPushService::registerRemoteNotification() {
  auto& application = ui::Application::shared();
  if (std::atof(systemVersion().c_str()) >= kNotificationSettingsSinceVersion) {
    application.registerUserNotificationSettings(
        {ui::UserNotificationTypeBadge | ui::UserNotificationTypeSound | ui::UserNotificationTypeAlert});
  }
  application.registerForRemoteNotifications();
}

void QLPushService::registerDeviceToken(const std::vector<unsigned char>& token) {
  QLEnviroment::enviroment().setPushToken(hexOf(token));
  push::PushClient::shared().registerDeviceToken(token);
  bindChannel();
}

void QLPushService::bindChannel() {
  push::PushClient::shared().bindChannel([this](const fnd::Json& result, const fnd::OptionalError&) {
    pushIdentifier_->setBPushUserID(textOfBinding(result, "user_id"));
    pushIdentifier_->setBPushChannelID(textOfBinding(result, "channel_id"));
    // Unsaved, the ids still go to the server now; the next start binds again.
    (void)pushIdentifier_->writePushIdentifier(fnd::UserDefaults::standard());
    updateBPushInfoToServer();
  });
}

void QLPushService::updateBPushInfoToServer() {
  if (!QLUserService::sharedUserService().userAvailable() || pushIdentifier_->isInvalid()) return;
  QLCommonRequest::requestPathQueryParam(kAddDevicePath, std::nullopt, pushIdentifier_->toDictionary(),
                                         [](const auto&, const fnd::Json&) {},
                                         [](const auto&, const fnd::Error&) {});
}

void QLPushService::handleNotification(const fnd::Json& payload, bool /*isFromLaunch*/) {
  push::PushClient::shared().handleNotification(payload);
  if (payload.is_null()) return;
  auto& users = QLUserService::sharedUserService();
  // The payload names nobody: it is for the parent signed in when it comes, or for no one.
  if (!users.userAvailable()) return;
  auto model = QLBaseModel::modelWithJson<QLPushModel>(payload);
  if (!model) return;
  auto open = users.forThisSignIn([this, model] { openLinkOf(*model); });

  if (isLaunching()) {
    if (firstScreenSettled_) {
      open();
    } else {
      heldLaunchMessage_ = open;
    }
    return;
  }
  if (ui::Application::shared().state() != ui::ApplicationState::Active) {
    open();
    return;
  }
  const std::string message = model->content().empty() ? kDefaultMessage : model->content();
  QLAlertView::showAlertViewWithTitle(
      "", message, kCancelTitle, kLookTitle, [open](QLAlertView&, QLAlertButtonItem&) { open(); },
      [](QLAlertView&, QLAlertButtonItem&) {});
}

void QLPushService::transterFromRootToURL(const fnd::Url& url) {
  // A message's screen is for the sign-in it came under; a start screen for its link would
  // bring it to whoever signs in next.
  auto transfer = QLUserService::sharedUserService().forThisSignIn([url] {
    QLPortal::transferFromViewController(nullptr, url, [](const auto&, const fnd::OptionalError&) {});
  });
  fnd::mainQueue().after(fnd::Seconds(kTransferDelay), transfer);
}

void QLPushService::firstScreenDidSettle() {
  if (firstScreenSettled_) return;
  firstScreenSettled_ = true;
  if (auto held = std::move(heldLaunchMessage_)) {
    heldLaunchMessage_ = nullptr;
    // The configuration fetched with the launch or the sign-in would put the children tab
    // back over the message's screen if it landed after it.
    QLConfigService::sharedConfigService().afterFetchesEnd(std::move(held));
  }
}

void QLPushService::setLaunchingFlag(std::function<bool()> lauching) { launchingFlag() = std::move(lauching); }

bool QLPushService::isLaunching() {
  const auto& flag = launchingFlag();
  return flag && flag();
}

std::string QLPushService::linkOfMessageType(std::int64_t msgType) {
  switch (msgType) {
    case kQLPushTypeBehaviorRecord:
      return ql_deepLinkURL("/behavior?tab=1").absoluteString();
    case kQLPushTypeFeedStatus:
      return ql_deepLinkURL("/feedstatus").absoluteString();
    default:
      return "";
  }
}

void QLPushService::openLinkOf(const QLPushModel& model) {
  // A type that opens nothing has no URL: there is nothing to hand to the system.
  auto url = ql_toURL(linkOfMessageType(model.msgType()));
  if (!url) return;
  if (QLPortal::targetViewControllerFromURL(url)) {
    transterFromRootToURL(*url);
    return;
  }
  auto appInfo = QLEnviroment::enviroment().appInfo();
  if (appInfo && url->scheme() == appInfo->scheme()) return;
  fnd::mainQueue().async([text = url->absoluteString()] { ui::Application::shared().openURL(text); });
}
