/*
 * Serves as the window's first root and runs the start-up sequence from viewWillAppear. It marks
 * the delegate as launching, sets up reachability, applies the interface and then the environment
 * settings, and starts push. It then gives the window to the root tab bar, picks the first screen
 * (the guide, the tabs or the start screen), handles any launch push and clears the launching
 * flag. The splash image then either fades over the key window for a signed-in user or is removed
 * at once. firstScreenDidSettle starts the web engine when the settings allow it.
 */
#include "app/QLLaunchScreenViewController.h"

#include <nlohmann/json.hpp>

#include "app/QLAppDelegate.h"
#include "app/QLLauchSettings.h"
#include "app/QLRootViewController.h"
#include "core/model/QLConfigService.h"
#include "core/net/QLNetworkReachability.h"
#include "core/services/QLCheckUpdate.h"
#include "core/services/QLPushService.h"
#include "core/services/QLUserService.h"
#include "core/util/Image+LaunchImage.h"
#include "features/account/QLGuideViewController.h"
#include "features/account/QLStartLoginViewController.h"
#include "features/account/QLUserGuideManager.h"
#include "fnd/RunLoop.h"
#include "fnd/Settings.h"
#include "ui/Application.h"
#include "ui/ImageView.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/ViewAnimation.h"
#include "ui/Window.h"
#include "webview/WebView.h"

void QLLaunchScreenViewController::setLaunchOptions(const fnd::Json& options) {
  // The options are stored here and read only once, in viewWillAppear, for startPush and for the
  // launch push.
  launchOptions_ = options;
}

void QLLaunchScreenViewController::loadView() {
  auto view = std::make_shared<ui::View>();
  view->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  view->setBackgroundColor(gfx::Color::clear());
  setView(view);
}

void QLLaunchScreenViewController::viewDidLoad() {
  splashImageView_ = std::make_shared<ui::ImageView>(view()->bounds());
  splashImageView_->setImage(launchImage());
  view()->addSubview(splashImageView_);
  auto screen = ui::Screen::main().bounds().size;
  // The image is resized to the main screen. On the 375 by 667 test screen, the later 1.5 scale
  // about the centre gives the test's frame of -93.75, -166.75, 562.5, 1000.5.
  splashImageView_->setFrame({0, 0, screen.width, screen.height});
}

void QLLaunchScreenViewController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  auto delegate = QLAppDelegate::current();
  if (delegate) delegate->setLauching(true);
  QLNetworkReachability::shareReachability();
  // The launch test sees the server address still empty and the environment not started while this
  // step runs.
  QLLauchSettings::launchUIInterfaceSetting();
  QLLauchSettings::launchEnviromentSetting();
  QLPushService::sharedInstance().startPush(launchOptions_);
  if (delegate) {
    // The window's root changes here, before startLaunchPage, so the first-screen work below acts
    // on the tab bar that the window already shows.
    if (auto window = delegate->window()) window->setRootViewController(delegate->rootViewController());
  }
  startLaunchPage();
  // Anything other than an object gives a null value, and value() with a default avoids an
  // exception when the key is missing.
  const fnd::Json launchPush = launchOptions_.is_object()
                                   ? launchOptions_.value(ui::kLaunchOptionsRemoteNotificationKey, fnd::Json())
                                   : fnd::Json();
  QLPushService::sharedInstance().handleNotification(launchPush, true);
  if (delegate) delegate->setLauching(false);
  // The root has taken the window from this screen, which therefore never appears: the
  // splash goes over the first screen now.
  showSplashOverFirstScreen();
}

void QLLaunchScreenViewController::startLaunchPage() {
  // This is true exactly when the guide is due. Launches in the tests leave the version key unset
  // in that case. The guide's finish block then calls showFirstScreen.
  if (QLUserGuideManager::hasShowUserGuideForKey(QLUserGuideManager::kVersionGuideKey)) {
    std::make_shared<QLGuideViewController>()->showWithFinishBlock([] { showFirstScreen(); });
    return;
  }
  showFirstScreen();
}

void QLLaunchScreenViewController::showFirstScreen() {
  auto delegate = QLAppDelegate::current();
  // For a signed-in user the tabs are rebuilt immediately, and resetViewControllers keeps her on
  // her tab.
  if (QLUserService::sharedUserService().userAvailable() && delegate) {
    delegate->rootViewController()->resetViewControllers();
  } else if (delegate) {
    // The start screen covers the root before the tabs are built under it, so nobody sees
    // the tabs of a parent who is not there.
    auto startLogin = std::make_shared<QLStartLoginViewController>();
    auto root = delegate->rootViewController();
    // The start screen appears 0.01 s later, without animation. Its completion builds the tabs
    // underneath it and marks the first screen as settled.
    fnd::mainQueue().after(fnd::Seconds(kStartLoginDelay), [startLogin, root] {
      auto navigation = std::make_shared<ui::NavigationController>(startLogin);
      root->presentViewController(navigation, false, [root] {
        root->resetViewControllers();
        firstScreenDidSettle();
      });
    });
  }
  // These run on both branches, including while the start screen is still pending.
  QLCheckUpdate::checkUpdateForce(true);
  QLConfigService::sharedConfigService().getAppConfig();
  // After the configuration is asked for, so a held message waits for its reply.
  if (QLUserService::sharedUserService().userAvailable() && delegate) {
    QLPushService::sharedInstance().firstScreenDidSettle();
  }
}

void QLLaunchScreenViewController::showSplashOverFirstScreen() {
  if (!splashImageView_) return;
  splashImageView_->removeFromSuperview();
  auto keyWindow = ui::Application::shared().keyWindow();
  // Without a signed-in user or a key window, the splash and the launch view are both removed at
  // once, with no fade.
  if (!QLUserService::sharedUserService().userAvailable() || !keyWindow) {
    removeSplash();
    return;
  }
  // Over the first screen, the picture fades while it grows; the launch screen lives on in
  // this block until then.
  keyWindow->addSubview(splashImageView_);
  auto splash = splashImageView_;
  // The fade lasts 0.8 s with no delay: the splash tests find it still attached at 0.79 s and gone
  // at 0.81 s.
  ui::ViewAnimation::animate(
      fnd::Seconds(kSplashFadeDuration), fnd::Seconds(0), ui::ViewAnimationOptionCurveEaseOut,
      [splash] {
        splash->setAlpha(0);
        splash->setTransform(gfx::AffineTransform::scale(kSplashFinalScale, kSplashFinalScale));
      },
      [self = sharedAs<QLLaunchScreenViewController>()](bool) {
        self->removeSplash();
        firstScreenDidSettle();
      });
}

void QLLaunchScreenViewController::removeSplash() {
  // Safe to call more than once: the image is nulled and the view is detached only if it is
  // loaded.
  if (splashImageView_) splashImageView_->removeFromSuperview();
  splashImageView_ = nullptr;
  if (auto view = viewIfLoaded()) view->removeFromSuperview();
}

void QLLaunchScreenViewController::firstScreenDidSettle() {
  // The tests switch this off because their launches open no page.
  if (!fnd::Settings::shared().startWebEngineWhenIdle) return;
  // The app's pages show across the screen below the status and navigation bars.
  auto screen = ui::Screen::main().bounds().size;
  // The size passed is the screen width by the screen height minus the status bar and navigation
  // bar heights.
  webview::WebView::startEngineWhenIdle(
      {screen.width, screen.height - ui::NavigationController::kStatusBarHeight - ui::NavigationBar::kHeight});
}
