#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/TextAttributes.h"
#include "kit/QLAlertButtonItem.h"
#include "kit/QLAlertContainerViewDelegate.h"
#include "kit/QLAlertableView.h"
#include "ui/View.h"

namespace gfx {
class Image;
}  // namespace gfx

namespace ui {
class Label;
class ScrollView;
}  // namespace ui

class QLAlertButtonContainerView;
class QLAlertContainerView;
class QLBlurView;

// The app's own alert box: a white card 280 pt wide over a blurred plate, with an optional
// title, a message (or any content view) and a strip of buttons, shown through the queued
// alert container. The box is the container's delegate: it builds its card when asked,
// lays itself out and animates itself in and out.
//
// Rows stack top to bottom with `scrollViewPadding` above the title, between the rows and
// under the buttons (plus 16 pt at the foot); a row that is missing takes its gap with it.
// The title row is 10 to 50 pt tall and the content row at most 180 pt; taller text
// scrolls. Tapping a button starts the box's dismissal and runs its block at once.
class QLAlertView : public ui::View, public QLAlertContainerViewDelegate, public QLAlertableView {
 public:
  using Handler = std::function<void(QLAlertView&)>;
  using ButtonBlock = QLAlertButtonItem::Action;

  static inline const gfx::Color kThemeColor = gfx::Color::rgb(39, 184, 244);
  static inline const std::string kDefaultCancelTitle = "知道了";
  static constexpr double kFootPadding = 16;
  static constexpr double kButtonSideMargin = 15;
  static constexpr double kButtonGap = 7.5;
  static constexpr double kButtonTop = 0.5;
  static constexpr double kStandardButtonHeight = 45;
  static constexpr double kAnimationDuration = 0.3;
  static constexpr double kTransitionOutDuration = 0.25;

  // A message in system 16 (none without text) under the title; a cancel button that
  // dismisses the box when `cancelButtonTitle` is not empty.
  static std::shared_ptr<QLAlertView> initWithTitle(const std::string& title, const std::string& message,
                                                    gfx::TextAlignment textAlignment,
                                                    const std::string& cancelButtonTitle);
  static std::shared_ptr<QLAlertView> initWithTitle(const std::string& title, std::shared_ptr<ui::View> contentView,
                                                    const std::string& cancelButtonTitle);
  // No title and no gaps; a default button for each non-empty title, left first, each
  // dismissing the box before running its block.
  static std::shared_ptr<QLAlertView> initWithContentView(std::shared_ptr<ui::View> contentView,
                                                          const std::string& leftButtonTitle,
                                                          ButtonBlock leftButtonBlock,
                                                          const std::string& rightButtonTitle,
                                                          ButtonBlock rightButtonBlock);

  // Centred text; the cancel button (left) runs `canceled`, the other runs `dismissed`.
  // With both titles empty the box gets a "知道了" cancel button, so it can always close.
  static std::shared_ptr<QLAlertView> showAlertViewWithTitle(const std::string& title, const std::string& message,
                                                             const std::string& cancelButtonTitle,
                                                             const std::string& dissmissButtonTitle,
                                                             ButtonBlock dismissed, ButtonBlock canceled);
  static std::shared_ptr<QLAlertView> showAlertViewWithTitle(const std::string& title, const std::string& message);
  static std::shared_ptr<QLAlertView> showAlertViewWithMessage(const std::string& message);

  // Class-wide look, given to every box as it enters a window (through the setters, so a
  // box built earlier takes it too).
  struct Appearance {
    gfx::Color viewBackgroundColor = gfx::Color::whiteColor();
    gfx::Color titleColor = gfx::Color::black();
    gfx::Font titleFont = gfx::Font::boldSystemFont(17);
    gfx::Font buttonFont = gfx::Font::systemFont(17);
    gfx::Font cancelButtonFont = gfx::Font::systemFont(17);
    gfx::Font customButtonFont = gfx::Font::systemFont(17);
    gfx::Color buttonColor = kThemeColor;
    gfx::Color cancelButtonColor = kThemeColor;
    gfx::Color customButtonColor = kThemeColor;
    double cornerRadius = 9;
    double shadowRadius = 9;
  };
  static Appearance& appearance();

  QLAlertView();
  ~QLAlertView() override;

  const std::string& title() const { return title_; }
  void setTitle(const std::string& title);
  const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
  void setContentView(std::shared_ptr<ui::View> contentView);
  const std::vector<std::shared_ptr<QLAlertButtonItem>>& buttons() const { return buttons_; }
  bool isVisible() const { return visible_; }
  // A fixed top for the card; none centres it vertically.
  std::optional<double> boxTop() const { return boxTop_; }
  void setBoxTop(std::optional<double> top);

  void setWillShowHandler(Handler h) { willShowHandler_ = std::move(h); }
  void setDidShowHandler(Handler h) { didShowHandler_ = std::move(h); }
  void setWillDismissHandler(Handler h) { willDismissHandler_ = std::move(h); }
  void setDidDismissHandler(Handler h) { didDismissHandler_ = std::move(h); }

  // Appearance.
  gfx::Color viewBackgroundColor() const { return look_.viewBackgroundColor; }
  void setViewBackgroundColor(gfx::Color c);
  gfx::Color titleColor() const { return look_.titleColor; }
  void setTitleColor(gfx::Color c);
  const gfx::Font& titleFont() const { return look_.titleFont; }
  void setTitleFont(const gfx::Font& f);
  void setButtonFont(const gfx::Font& f);
  void setCancelButtonFont(const gfx::Font& f);
  void setCustomButtonFont(const gfx::Font& f);
  void setButtonColor(gfx::Color c);
  void setCustomButtonColor(gfx::Color c);
  void setCancelButtonColor(gfx::Color c);
  double cornerRadius() const { return look_.cornerRadius; }
  void setCornerRadius(double r);
  double shadowRadius() const { return look_.shadowRadius; }
  void setShadowRadius(double r);
  bool showBlurBackground() const { return showBlurBackground_; }
  void setShowBlurBackground(bool show);
  bool showButtonLine() const { return showButtonLine_; }
  void setShowButtonLine(bool show);

  // Metrics.
  double containerWidth() const { return containerWidth_; }
  double horizontalPadding() const { return horizontalPadding_; }
  double scrollViewPadding() const { return scrollViewPadding_; }
  double buttonHeight() const { return buttonHeight_; }
  void setButtonHeight(double h);
  double bottomScrollViewHeight() const { return bottomScrollViewHeight_; }
  void setBottomScrollViewHeight(double h);

  // Buttons of type 0 (default), 1 (custom) or 2 (cancel) take that type's colour and font.
  std::shared_ptr<QLAlertButtonItem> addButtonWithTitle(const std::string& title, int type, ButtonBlock handler);
  std::shared_ptr<QLAlertButtonItem> addButtonWithTitle(const std::string& title, int type, ButtonBlock handler,
                                                        const gfx::Font& font);
  void setColor(gfx::Color color, int toButtonsOfType);
  void updateAllButtonsFont();
  // The background image for the state of every button of the type there is now; buttons
  // added later do not take it.
  void setDefaultButtonImage(std::shared_ptr<const gfx::Image> image, unsigned state);
  void setCustomButtonImage(std::shared_ptr<const gfx::Image> image, unsigned state);
  void setCancelButtonImage(std::shared_ptr<const gfx::Image> image, unsigned state);

  void show();
  void showAlertableView() override { show(); }
  // These reach the box's container; outside one they do nothing.
  void dismiss();
  void dismissAlertableView() override { dismiss(); }
  void shake();
  void cleanAllPenddingAlert();

  // Builds a fresh card and moves the rows onto it.
  void setup();
  void validateLayout();
  void invalidateLayout();
  void resetTransition();
  // Top + content + buttons + three gaps + the foot.
  double preferredHeight() const;

  // Parts.
  const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
  const std::shared_ptr<QLBlurView>& blurView() const { return blurView_; }
  const std::shared_ptr<ui::ScrollView>& topScrollView() const { return topScrollView_; }
  const std::shared_ptr<ui::ScrollView>& contentScrollView() const { return contentScrollView_; }
  const std::shared_ptr<QLAlertButtonContainerView>& bottomScrollView() const { return bottomScrollView_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

  // Container notices.
  void alertContainerViewWillShow(QLAlertContainerView&) override;
  void alertContainerViewDidShow(QLAlertContainerView&) override;
  void alertContainerViewWillDismiss(QLAlertContainerView&) override;
  void alertContainerViewDidDismiss(QLAlertContainerView&) override;
  void alertContainerViewNeedSetUpDetailContent(QLAlertContainerView&) override { setup(); }
  void alertContainerViewNeedValidateLayout(QLAlertContainerView&) override { validateLayout(); }
  void alertContainerViewNeedInValidateLayout(QLAlertContainerView&) override { invalidateLayout(); }
  void alertContainerViewNeedResetTransition(QLAlertContainerView&) override { resetTransition(); }
  void alertContainerViewTransitionInCompletion(QLAlertContainerView&, std::function<void()> completion) override;
  void alertContainerViewTransitionOutCompletion(QLAlertContainerView&, std::function<void()> completion) override;

  void layoutSubviews() override;
  void didMoveToWindow() override;
  std::string className() const override { return "QLAlertView"; }

 private:
  void designatedInit(const std::string& title, std::shared_ptr<ui::View> contentView,
                      const std::string& cancelButtonTitle);
  double heightWithText(const std::string& text, const gfx::Font& font) const;
  void updateTitleRow();
  void updateContentRow();
  void updateButtonStrip();
  void updateBlurBackground();
  double topHeight() const;
  double contentHeight() const;
  double bottomHeight() const;
  gfx::Rect frameWithButtonTitle(const std::string& title, int type);
  void setButtonImage(const std::shared_ptr<const gfx::Image>& image, unsigned state, int type);
  gfx::Color colorOfType(int type) const;
  const gfx::Font& fontOfType(int type) const;
  std::shared_ptr<QLAlertContainerView> container() const;

  std::string title_;
  std::shared_ptr<ui::View> contentView_;
  std::vector<std::shared_ptr<QLAlertButtonItem>> buttons_;
  Handler willShowHandler_, didShowHandler_, willDismissHandler_, didDismissHandler_;
  bool visible_ = false;
  std::optional<double> boxTop_;

  // This box's own look; starts as the class-wide defaults.
  Appearance look_;

  double containerWidth_ = 280;
  double horizontalPadding_ = 0;
  double scrollViewPadding_ = 32;
  double buttonHeight_ = 0;
  double bottomScrollViewHeight_ = 0;
  double topScrollViewMinHeight_ = 10;
  double topScrollViewMaxHeight_ = 50;
  double contentScrollViewMinHeight_ = 0;
  double contentScrollViewMaxHeight_ = 180;
  bool showButtonLine_ = false;
  bool showBlurBackground_ = true;

  std::shared_ptr<ui::View> containerView_;
  std::shared_ptr<QLBlurView> blurView_;
  std::shared_ptr<ui::ScrollView> topScrollView_;
  std::shared_ptr<ui::ScrollView> contentScrollView_;
  std::shared_ptr<QLAlertButtonContainerView> bottomScrollView_;
  std::shared_ptr<ui::Label> titleLabel_;
  double tallestButtonHeight_ = 0;
  bool layoutDirty_ = false;
  bool updateAnimated_ = false;
};
