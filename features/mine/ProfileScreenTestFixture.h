#pragma once
#include <memory>
#include <string>

#include "core/net/SimRequestTestFixture.h"
#include "core/util/QLBaseViewController.h"
#include "fnd/Clock.h"
#include "kit/QLNavigationController.h"
#include "kit/SimOverlay.h"
#include "tests/support/ScreenLeftovers.h"
#include "tests/support/SignedInUser.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/Window.h"

// A screen of the mine tab pushed over a plain root on an iPhone 6 for a signed-in parent,
// on the manual clock, its requests on the recording transport. What it leaves on screen
// goes with it, so the screens' tests also pass in one process.
template <class Screen>
class ProfileScreenTestFixture : public SimRequestTestFixture {
 protected:
  void SetUp() override {
    SimRequestTestFixture::SetUp();
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    signedIn_ = std::make_unique<qltest::SignedInUser>();
    navigation_ = std::make_shared<QLNavigationController>(std::make_shared<QLBaseViewController>());
    window_->setRootViewController(navigation_);
    window_->makeKeyAndVisible();
    navigation_->pushViewController(page_, false);
    clock_.advance(fnd::Seconds(1));
    ASSERT_EQ(navigation_->topViewController(), page_);
  }

  void TearDown() override {
    qltest::clearScreenLeftovers();
    signedIn_.reset();
    SimRequestTestFixture::TearDown();
  }

  // Signs the fixture's parent out and a parent with `userID` in (the fixture's has none, and a
  // screen cannot tell one parent without an id from another), and pushes the screen anew for
  // her; she stays signed in while the returned user lives.
  std::unique_ptr<qltest::SignedInUser> pushAnewFor(const std::string& token, const std::string& userID) {
    signedIn_.reset();
    auto her = std::make_unique<qltest::SignedInUser>(token, userID);
    navigation_->popToRootViewController(false);
    page_ = std::make_shared<Screen>();
    navigation_->pushViewController(page_, false);
    clock_.advance(fnd::Seconds(1));
    return her;
  }

  // The text of the tip on screen; empty when none shows. A tip on its way out is not
  // counted: one an earlier test left fades on that test's clock.
  static std::string shownTip() {
    for (const auto& overlay : SimOverlay::shownOverlays()) {
      if (overlay->willHide()) continue;
      if (overlay->label() && !overlay->label()->text().empty()) return overlay->label()->text();
    }
    return "";
  }

  fnd::ManualClock& clock_ = fnd::useManualClock();
  std::unique_ptr<qltest::SignedInUser> signedIn_;
  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>();
  std::shared_ptr<QLNavigationController> navigation_;
  std::shared_ptr<Screen> page_ = std::make_shared<Screen>();
};
