#pragma once
#include <memory>
#include <string>

class SimOverlay;

namespace ui {
class View;
}  // namespace ui

// Loadings and tips, shown one way everywhere so they look and time alike. Nothing need be
// held by the caller: dismissal goes by root view. A caller that shares the view with others
// (a request among the requests of a screen) keeps the overlay it showed and dismisses that
// one alone. A null view means the app's window, where a tip first clears every other overlay
// so two never stack. Main thread only.
class SimLoading {
 public:
  SimLoading() = delete;

  // A text alone in a rounded box, hidden by itself; the view takes no touches meanwhile.
  static void showTips(const std::string& text);
  static void showTips(const std::string& text, const std::shared_ptr<ui::View>& view);

  // A spinner with the text; with `interaction` the view under it stays usable.
  static void showLoading(const std::string& text, const std::shared_ptr<ui::View>& view);
  static void showLoading(const std::string& text, bool interaction,
                          const std::shared_ptr<ui::View>& view);

  // The frame animation over the dimmed view, which takes no touches until dismissed.
  static std::shared_ptr<SimOverlay> showOverlayLoadingInView(const std::shared_ptr<ui::View>& view);
  // The frame animation of an empty page; the view stays usable.
  static std::shared_ptr<SimOverlay> showEmptyLoadingInView(const std::shared_ptr<ui::View>& view);

  // A result picture with the text over the window, hidden by itself: type 1 success,
  // 2 error, 3 warning; any other type (or a picture that does not load) shows a plain tip.
  static void showLoadingType(int type, const std::string& text);

  // A progress ring with the text; the returned overlay takes further progress.
  static std::shared_ptr<SimOverlay> showLoading(const std::string& text, double progress);
  static std::shared_ptr<SimOverlay> showLoading(const std::string& text, double progress,
                                                 bool interaction,
                                                 const std::shared_ptr<ui::View>& view);

  // Hides the overlays shown into `view` and, with `includeSubview`, into any view under it.
  static void dismissInView(const std::shared_ptr<ui::View>& view);
  static void dismissInView(const std::shared_ptr<ui::View>& view, bool includeSubview);
  // Hides `shown` while it is still shown; one since replaced or hidden stays as it is, and so
  // does whatever else is shown in its view.
  static void dismiss(const std::shared_ptr<SimOverlay>& shown);

  // The empty-page loading over the whole key window, which takes no touches meanwhile.
  static void showEmptyLoadingInWindowNoInteraction();
  static void dismisEmptyLoadingInWinow();
};
