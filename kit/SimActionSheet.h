#pragma once
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gfx/Color.h"
#include "ui/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

// The kit's bottom sheet of choices over a dimmed backdrop as large as the window: an
// optional title (and subtitle under it), a column of full-width 50-pt buttons whose count,
// titles and colours come from blocks, 0.5-pt lines between them, and "取消" under a 5-pt
// gap. The panel slides up from the bottom edge; any button, or a tap on the backdrop,
// slides it out and removes the sheet. A tap on the panel itself closes nothing.
class SimActionSheet : public ui::View {
 public:
  static constexpr double kButtonHeight = 50;
  static constexpr double kTitleMargin = 12;
  static constexpr double kSideMargin = 10;
  static constexpr double kTitleGap = 5;
  static constexpr double kLineHeight = 0.5;
  static constexpr double kCancelGap = 5;
  static constexpr double kAnimationDuration = 0.2;

  // Covers the application's first window. No title: no title block.
  static std::shared_ptr<SimActionSheet> initWithTitle(std::optional<std::string> title);
  explicit SimActionSheet(const gfx::Rect& frame);

  const std::optional<std::string>& title() const { return title_; }
  void setTitle(std::optional<std::string> t) { title_ = std::move(t); }
  // Shown only with a title.
  const std::optional<std::string>& subtitle() const { return subtitle_; }
  void setSubtitle(std::optional<std::string> s) { subtitle_ = std::move(s); }
  bool showCancel() const { return showCancel_; }
  void setShowCancel(bool s) { showCancel_ = s; }
  const std::any& userInfo() const { return userInfo_; }
  void setUserInfo(std::any info) { userInfo_ = std::move(info); }
  double titleFontSize() const { return titleFontSize_; }
  void setTitleFontSize(double s) { titleFontSize_ = s; }
  double subtitleFontSize() const { return subtitleFontSize_; }
  void setSubtitleFontSize(double s) { subtitleFontSize_ = s; }
  double btnFontSize() const { return btnFontSize_; }
  void setBtnFontSize(double s) { btnFontSize_ = s; }
  // Kept for the caller; it colours nothing (the sheet itself stays clear).
  gfx::Color backgroundColor() const { return storedBackground_; }
  void setBackgroundColor(gfx::Color c) override { storedBackground_ = c; }
  gfx::Color titleColor() const { return titleColor_; }
  void setTitleColor(gfx::Color c) { titleColor_ = c; }
  gfx::Color subtitleColor() const { return subtitleColor_; }
  void setSubtitleColor(gfx::Color c) { subtitleColor_ = c; }

  // Unset: no choice buttons.
  void setTotalBtnCount(std::function<int()> block) { totalBtnCount_ = std::move(block); }
  // Unset: RGB 94, 97, 102 for every title, cancel included.
  void setBtnTextColorForIndex(std::function<gfx::Color(long)> block) { btnTextColorForIndex_ = std::move(block); }
  // Unset: empty titles.
  void setBtnTitleForIndex(std::function<std::string(long)> block) { btnTitleForIndex_ = std::move(block); }
  // The chosen button's index; cancel and the backdrop choose nothing.
  void setClickOnIndex(std::function<void(long)> block) { clickOnIndex_ = std::move(block); }

  const std::shared_ptr<ui::View>& backgroundImage() const { return backdrop_; }
  const std::shared_ptr<ui::View>& panel() const { return panel_; }

  // Adds the sheet to the view, builds the panel and slides it in.
  void showInView(const std::shared_ptr<ui::View>& view);
  // Button `index`: a choice below the count, else the cancel button.
  std::shared_ptr<ui::Button> btnForIndex(long index);
  void hideAlert();
  // Takes every sheet on screen away at once, choosing nothing. The app's root calls it
  // when a sign-in ends.
  static void dismissAll();

  std::string className() const override { return "SimActionSheet"; }

 private:
  void setUp();
  int buttonCount() const;
  void actionButtonPressed(long index);
  std::shared_ptr<ui::View> addLine(double y, gfx::Color color, double height);
  std::shared_ptr<ui::Label> addTitleLabel(const std::string& text, double fontSize, gfx::Color color, double y);

  std::optional<std::string> title_;
  std::optional<std::string> subtitle_;
  bool showCancel_ = true;
  std::any userInfo_;
  double titleFontSize_ = 13;
  double subtitleFontSize_ = 11;
  double btnFontSize_ = 15;
  gfx::Color storedBackground_ = gfx::Color::rgb(238, 239, 240);
  gfx::Color titleColor_ = gfx::Color::rgb(158, 160, 163);
  gfx::Color subtitleColor_ = gfx::Color::lightGray();
  std::function<int()> totalBtnCount_;
  std::function<gfx::Color(long)> btnTextColorForIndex_;
  std::function<std::string(long)> btnTitleForIndex_;
  std::function<void(long)> clickOnIndex_;
  std::shared_ptr<ui::View> backdrop_;
  std::shared_ptr<ui::View> panel_;
  gfx::Point panelCenter_;
  double panelHeight_ = 0;
  bool closing_ = false;
};
