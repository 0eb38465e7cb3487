/*
 * Gives each overlay test a fixed setting. SetUp swaps in a manual clock, so fades and timers move
 * only when a test calls advance. It sets the main screen class and the resources directory, and
 * builds a white key window holding one screen view that fills it. It also subscribes to the five
 * overlay notifications, recording each name and its user info in order. TearDown hides whatever
 * the process-wide registry still shows, then advances a second so those fades end before the next
 * test starts.
 */
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fnd/Bundle.h"
#include "fnd/Clock.h"
#include "fnd/NotificationCenter.h"
#include "kit/SimOverlay.h"
#include "ui/Screen.h"
#include "ui/View.h"
#include "ui/Window.h"
#include "QuillorBuildPaths.h"

// A visible key window on an iPhone 6 holding one full-size screen view, the app's own
// pictures, the manual clock, and a log of the overlay notifications.
class SimOverlayTestFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pointer is kept so advance can step this clock; time stands still between calls.
    clock_ = &fnd::useManualClock();
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    fnd::Bundle::main().setResourcesDir(std::string(QUILLOR_TEST_SOURCE_DIR) + "/resources");
    window_ = std::make_shared<ui::Window>();
    window_->setBackgroundColor(gfx::Color::whiteColor());
    screen_ = std::make_shared<ui::View>(window_->bounds());
    screen_->setBackgroundColor(gfx::Color::whiteColor());
    window_->addSubview(screen_);
    window_->makeKeyAndVisible();
    for (const char* name : {SimOverlay::kWillAppearNotification, SimOverlay::kDidAppearNotification,
                             SimOverlay::kWillDisappearNotification, SimOverlay::kDidDisappearNotification,
                             SimOverlay::kProgressCompletedNotification}) {
      // The tokens are kept in observers_. posted_ and userInfos_ grow in step, so the same index
      // gives a notification's name and its payload.
      observers_.push_back(fnd::NotificationCenter::defaultCenter().addObserver(
          name, nullptr, [this](const fnd::Notification& n) {
            posted_.push_back(n.name);
            userInfos_.push_back(n.userInfo);
          }));
    }
  }

  // The overlay registry is the process's: what a test leaves shown fades here.
  void TearDown() override {
    for (const auto& overlay : SimOverlay::shownOverlays()) overlay->hideOverlay();
    // One second outlasts every hide fade the tests wait for, so nothing is still fading into the
    // next test.
    advance(1);
  }

  void advance(double seconds) { clock_->advance(fnd::Seconds(seconds)); }

  std::shared_ptr<ui::View> addView(const std::shared_ptr<ui::View>& parent, gfx::Rect frame) {
    auto view = std::make_shared<ui::View>(frame);
    parent->addSubview(view);
    return view;
  }

  // Compares pointers, so only this very overlay counts, not another shown on the same root view.
  static bool isShown(const std::shared_ptr<SimOverlay>& overlay) {
    for (const auto& shown : SimOverlay::shownOverlays()) {
      if (shown == overlay) return true;
    }
    return false;
  }

  std::size_t countPosted(const std::string& name) const {
    return static_cast<std::size_t>(std::count(posted_.begin(), posted_.end(), name));
  }

  fnd::ManualClock* clock_ = nullptr;
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<ui::View> screen_;
  std::vector<fnd::ObserverToken> observers_;
  std::vector<std::string> posted_;
  std::vector<fnd::Json> userInfos_;
};
