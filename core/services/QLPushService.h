#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/model/QLPushIdentifier.h"
#include "fnd/Json.h"
#include "fnd/NotificationCenter.h"
#include "fnd/Url.h"

class QLPushModel;

// The app's side of the push channel: registers it at launch, binds it once the system
// hands over the device token, keeps the bound ids and tells the server about them at every
// sign-in (binding again when a sign-out forgot them), and turns each message into the screen
// it is about: at once when the app was not in use, after asking when it was. A message is
// for the parent signed in when it comes: with nobody signed in it shows and opens nothing,
// and once her sign-in has ended it opens nothing. Main thread only.
class QLPushService {
 public:
  static constexpr double kTransferDelay = 0.1;

  static QLPushService& sharedInstance();

  QLPushService(const QLPushService&) = delete;
  QLPushService& operator=(const QLPushService&) = delete;

  // The process's one identifier, read from the defaults once.
  const std::shared_ptr<QLPushIdentifier>& pushIdentifier() const { return pushIdentifier_; }

  // At launch: forgets the ids of a device nobody is signed in on, registers the channel
  // and asks the system for remote notifications.
  void startPush(const fnd::Json& launchOptions);
  void registerRemoteNotification();
  // Binds the channel with the token and keeps the ids the binding answers.
  void registerDeviceToken(const std::vector<unsigned char>& token);
  // Sends the ids to the server when a parent is signed in and both ids are known.
  void updateBPushInfoToServer();
  // Every payload reaches the push client, a null one too. A message that comes while the
  // app is launching (the payload it was launched with) opens without asking, and waits for
  // firstScreenDidSettle(): before that no tabs stand, and the screen it is about could not
  // be reached. `isFromLaunch` is not read: the launching flag tells the launch apart.
  void handleNotification(const fnd::Json& payload, bool isFromLaunch);
  // Brings the URL's screen forward from the tabs a moment later, unless the sign-in in use
  // now has ended by then.
  void transterFromRootToURL(const fnd::Url& url);

  // The first screen a parent can use stands: the tabs are built and nothing covers them.
  // A held launch payload opens now, or once the configuration requests on their way have
  // ended; later launch payloads open at once. Any call after the first changes nothing.
  void firstScreenDidSettle();

  // Whether the app is still running its start-up steps: the application delegate's
  // `lauching`, which lives above this layer and so is handed in by the app. Without one,
  // the app is never launching.
  static void setLaunchingFlag(std::function<bool()> lauching);

  // The link text of a message type; empty for a type that opens nothing.
  static std::string linkOfMessageType(std::int64_t msgType);

 private:
  QLPushService();
  static bool isLaunching();
  void tellServerAtSignIn();
  void bindChannel();
  void openLinkOf(const QLPushModel& model);

  std::shared_ptr<QLPushIdentifier> pushIdentifier_;
  fnd::ObserverToken didLoginObserver_;
  bool firstScreenSettled_ = false;
  // Opens the launch message, unless the sign-in it came under has ended.
  std::function<void()> heldLaunchMessage_;
};
