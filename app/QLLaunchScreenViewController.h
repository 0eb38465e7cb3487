#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "fnd/Json.h"
#include "ui/ViewController.h"

namespace ui {
class ImageView;
}  // namespace ui

// The first root of the window: runs the start-up steps when it is about to appear, hands
// the window to the root tab bar, then takes its splash picture away.
class QLLaunchScreenViewController : public ui::ViewController {
 public:
  // Kept until the start-up steps run.
  const fnd::Json& launchOptions() const { return launchOptions_; }
  void setLaunchOptions(const fnd::Json& options);
  // The launch picture over the whole screen; null once it has gone.
  const std::shared_ptr<ui::ImageView>& splashImageView() const { return splashImageView_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // Decides the first screen: the first-run guide when this version has not completed it,
  // and after it (or at once) showFirstScreen().
  void startLaunchPage();

  static constexpr double kSplashFadeDuration = 0.8;
  static constexpr double kSplashFinalScale = 1.5;
  // Seconds from the launch continuation to the start screen of a signed-out launch.
  static constexpr double kStartLoginDelay = 0.01;

 private:
  // For a signed-in parent the picture fades and grows over the first screen; otherwise it
  // goes at once.
  void showSplashOverFirstScreen();
  // For a signed-in parent the tabs with the children tab, else the start screen over the
  // tabs; then the configuration is fetched at once.
  static void showFirstScreen();
  void removeSplash();
  // The first screen has settled (the splash has faded over it, or the start screen
  // stands): the web engine starts at the main loop's next idle moments, where the settings
  // allow, so the first page pays only its load and the launch nothing.
  static void firstScreenDidSettle();

  fnd::Json launchOptions_;
  std::shared_ptr<ui::ImageView> splashImageView_;
};
