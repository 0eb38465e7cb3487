/*
 * Presets over SimOverlay. Each show function makes an overlay for the given root view, where null
 * stands for the app's window, and sets its colours, sizes and pictures. It then calls
 * analyzeOptions, which hides the overlays shown in that same root (every overlay when the root is
 * null) and builds, lays out and shows the new one. Once shown, the overlay sits in SimOverlay's
 * registry, which keeps it alive, so callers may drop it. The dismiss functions reach it through
 * that registry, or through a pointer the caller kept.
 */
#include "kit/SimLoading.h"

#include <array>

#include "core/util/Image+Theme.h"
#include "gfx/Color.h"
#include "kit/SimOverlay.h"
#include "ui/Application.h"
#include "ui/Window.h"

namespace {

// Each frame animation runs its eight frames in 0.8 s, 0.1 s a frame.
constexpr fnd::Seconds kFrameCycle{0.8};
constexpr gfx::Size kFrameLoadingIconSize{53, 55};

// 60% black: over a white page the box renders as 0.4 grey.
gfx::Color tipBlack() { return gfx::Color::black().withAlpha(0.6); }
gfx::Color dimBlack() { return gfx::Color::black().withAlpha(0.3); }

std::shared_ptr<SimOverlay> makeOverlay(const std::shared_ptr<ui::View>& view) {
  auto overlay = std::make_shared<SimOverlay>();
  overlay->setRootView(view);
  return overlay;
}

// White text on the translucent black box.
std::shared_ptr<SimOverlay> makeTipOverlay(const std::shared_ptr<ui::View>& view, const std::string& text) {
  auto overlay = makeOverlay(view);
  overlay->setOverlayBackgroundColor(tipBlack());
  overlay->setOverlayFontColor(gfx::Color::whiteColor());
  overlay->setOverlayText(text);
  return overlay;
}

// The frames that load; a missing one leaves a gap in the cycle.
template <std::size_t N>
std::vector<std::shared_ptr<const gfx::Image>> loadFrames(const std::array<const char*, N>& names) {
  std::vector<std::shared_ptr<const gfx::Image>> frames;
  for (const char* name : names) {
    if (auto frame = simImageNamed(name)) frames.push_back(std::move(frame));
  }
  return frames;
}

constexpr std::array<const char*, 8> kOverlayLoadingFrames = {
    "overlayLoading01", "overlayLoading02", "overlayLoading03", "overlayLoading04",
    "overlayLoading05", "overlayLoading06", "overlayLoading07", "overlayLoading08"};
constexpr std::array<const char*, 8> kEmptyLoadingFrames = {
    "loading_00000", "loading_00001", "loading_00002", "loading_00003",
    "loading_00004", "loading_00005", "loading_00006", "loading_00007"};

}  // namespace

void SimLoading::showTips(const std::string& text) { showTips(text, nullptr); }

void SimLoading::showTips(const std::string& text, const std::shared_ptr<ui::View>& view) {
  auto overlay = makeTipOverlay(view, text);
  // This is a minimum box: it widens to the text's width plus 24 and grows to the text's height
  // plus 40.
  overlay->setOverlayRectSize({80, 20});
  // Text-only type, hidden automatically after 0.8 s plus 0.04 s per UTF-16 unit. Without
  // kOptionAllowUserInteraction, the background catches touches over the whole root view.
  overlay->analyzeOptions(SimOverlay::kOptionRoundedRect | SimOverlay::kOptionTextOnly |
                              SimOverlay::kOptionAutoHide,
                          false, false);
}

void SimLoading::showLoading(const std::string& text, const std::shared_ptr<ui::View>& view) {
  showLoading(text, false, view);
}

void SimLoading::showLoading(const std::string& text, bool interaction,
                             const std::shared_ptr<ui::View>& view) {
  auto overlay = makeTipOverlay(view, text);
  // No type bit is set, so analyzeOptions falls back to the spinner; without auto-hide it stays
  // until dismissed.
  long options = SimOverlay::kOptionRoundedRect;
  // This option makes the background pass touches through to the root view.
  if (interaction) options |= SimOverlay::kOptionAllowUserInteraction;
  overlay->analyzeOptions(options, false, false);
}

std::shared_ptr<SimOverlay> SimLoading::showOverlayLoadingInView(const std::shared_ptr<ui::View>& view) {
  auto overlay = makeOverlay(view);
  // Colours the full-size background that dims the root view; the box itself is clear, so the
  // frames sit straight on the dimmed page.
  overlay->setBackgroundColor(dimBlack());
  overlay->setOverlayBackgroundColor(gfx::Color::clear());
  overlay->setIconSize(kFrameLoadingIconSize);
  overlay->setCustomAnimationDuration(kFrameCycle);
  overlay->setShowDuration(fnd::Seconds(0));
  overlay->setImageArray(loadFrames(kOverlayLoadingFrames));
  // imageArray alone selects the frame animation; with no interaction option, touches stop at the
  // background.
  overlay->analyzeOptions(SimOverlay::kOptionRoundedRect, false, true);
  return overlay;
}

std::shared_ptr<SimOverlay> SimLoading::showEmptyLoadingInView(const std::shared_ptr<ui::View>& view) {
  auto overlay = makeOverlay(view);
  overlay->setOverlayBackgroundColor(gfx::Color::clear());
  overlay->setIconSize(kFrameLoadingIconSize);
  overlay->setOverlayRectSize({150, 150});
  overlay->setCustomAnimationDuration(kFrameCycle);
  overlay->setImageArray(loadFrames(kEmptyLoadingFrames));
  overlay->analyzeOptions(SimOverlay::kOptionRoundedRect | SimOverlay::kOptionAllowUserInteraction,
                          false, true);
  return overlay;
}

void SimLoading::showLoadingType(int type, const std::string& text) {
  const char* name = nullptr;
  if (type == 3) {
    name = "icon_loading_warning";
  } else if (type == 2) {
    name = "icon_loading_error";
  } else if (type == 1) {
    name = "icon_loading_success";
  }
  auto picture = name ? simImageNamed(name) : nullptr;
  if (!picture) {
    showTips(text);
    return;
  }
  // A null root means the window, and analyzeOptions hides every shown overlay before this one
  // appears.
  auto overlay = makeTipOverlay(nullptr, text);
  overlay->setIconSize({27, 27});
  overlay->setIconImage(std::move(picture));
  overlay->analyzeOptions(SimOverlay::kOptionRoundedRect | SimOverlay::kOptionAutoHide, true, false);
}

std::shared_ptr<SimOverlay> SimLoading::showLoading(const std::string& text, double progress) {
  return showLoading(text, progress, false, nullptr);
}

std::shared_ptr<SimOverlay> SimLoading::showLoading(const std::string& text, double progress,
                                                    bool interaction,
                                                    const std::shared_ptr<ui::View>& view) {
  auto overlay = makeTipOverlay(view, text);
  overlay->setIconSize({40, 40});
  overlay->setShowDuration(fnd::Seconds(0));
  long options = SimOverlay::kOptionRoundedRect | SimOverlay::kOptionProgress;
  if (interaction) options |= SimOverlay::kOptionAllowUserInteraction;
  overlay->analyzeOptions(options, false, false);
  // Must follow analyzeOptions: setProperties resets the progress to 0, and setProgress does
  // nothing until prepareContent has made the ring layer.
  overlay->setOverlayProgress(progress);
  return overlay;
}

void SimLoading::dismissInView(const std::shared_ptr<ui::View>& view) { dismissInView(view, true); }

void SimLoading::dismissInView(const std::shared_ptr<ui::View>& view, bool includeSubview) {
  SimOverlay::hideOverlayInView(view, includeSubview);
}

void SimLoading::dismiss(const std::shared_ptr<SimOverlay>& shown) {
  // Hiding an overlay that is no longer registered, or already fading, does nothing.
  if (shown) shown->hideOverlay();
}

void SimLoading::showEmptyLoadingInWindowNoInteraction() {
  auto window = ui::Application::shared().keyWindow();
  // Locks the whole window, even though the empty loading's own background lets touches through.
  if (window) window->setUserInteractionEnabled(false);
  showEmptyLoadingInView(window);
}

void SimLoading::dismisEmptyLoadingInWinow() {
  auto window = ui::Application::shared().keyWindow();
  if (window) window->setUserInteractionEnabled(true);
  // Subviews are included, so every overlay under the window goes, not just the empty loading;
  // with no key window, the null view hides every overlay.
  dismissInView(window);
}
