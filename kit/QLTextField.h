#pragma once
#include <memory>
#include <optional>
#include <string>

#include "fnd/NotificationCenter.h"
#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "ui/TextField.h"

namespace gfx {
class Image;
}  // namespace gfx

namespace ui {
class Button;
class View;
}  // namespace ui

class QLTextField;

// Held weakly; told after every edit by the user or the clear button.
class QLTextFieldDelegate {
 public:
  virtual ~QLTextFieldDelegate() = default;
  virtual void textFieldTextDidChanged(QLTextField&) {}
};

// The account screens' one-line input: a left icon that switches while editing, insets for
// the text and, in the plain style (1), a right view with its own clear button and an eye
// that shows or hides a secret text. The background style (0) draws a background picture
// that switches while editing and has no right view, so its clear and eye pictures show
// nothing. Left and right views are placed by the field's own size.
class QLTextField : public ui::TextField {
 public:
  enum Style : int { kBackgroundStyle = 0, kPlainStyle = 1 };
  // What each of the right view's buttons adds to its width.
  static constexpr double kButtonWidth = 27;

  explicit QLTextField(const gfx::Rect& frame = {});

  std::shared_ptr<QLTextFieldDelegate> textFieldDelegate() const { return textFieldDelegate_.lock(); }
  void setTextFieldDelegate(std::weak_ptr<QLTextFieldDelegate> d) { textFieldDelegate_ = std::move(d); }
  int textFieldStyle() const { return style_; }
  void setTextFieldStyle(int style);

  // Made from the bundle's "bg_inputView" on first read when never set.
  std::shared_ptr<const gfx::Image> normalBackgroundImage();
  void setNormalBackgroundImage(std::shared_ptr<const gfx::Image> image) { normalBackground_ = std::move(image); }
  std::shared_ptr<const gfx::Image> selectedBackgroundImage();
  void setSelectedBackgroundImage(std::shared_ptr<const gfx::Image> image) { selectedBackground_ = std::move(image); }

  double leftViewOffsetX() const { return leftViewOffsetX_; }
  void setLeftViewOffsetX(double x) { leftViewOffsetX_ = x; }
  const std::shared_ptr<const gfx::Image>& leftViewImage() const { return leftViewImage_; }
  void setLeftViewImage(std::shared_ptr<const gfx::Image> image);
  // The icon while editing; the normal one when unset.
  const std::shared_ptr<const gfx::Image>& selectedLeftViewImage() const { return selectedLeftViewImage_; }
  void setSelectedLeftViewImage(std::shared_ptr<const gfx::Image> image) { selectedLeftViewImage_ = std::move(image); }

  // Setting it makes a new, hidden clear button.
  const std::shared_ptr<const gfx::Image>& clearImage() const { return clearImage_; }
  void setClearImage(std::shared_ptr<const gfx::Image> image);
  const std::shared_ptr<ui::Button>& clearButton() const { return clearButton_; }
  void setClearButton(std::shared_ptr<ui::Button> button) { clearButton_ = std::move(button); }
  // The eye while the text is hidden; setting it hides the text.
  const std::shared_ptr<const gfx::Image>& secureTextImage() const { return secureTextImage_; }
  void setSecureTextImage(std::shared_ptr<const gfx::Image> image);
  // The eye while the text shows; the hidden-state one when unset.
  const std::shared_ptr<const gfx::Image>& closeSecureTextImage() const { return closeSecureTextImage_; }
  void setCloseSecureTextImage(std::shared_ptr<const gfx::Image> image) { closeSecureTextImage_ = std::move(image); }
  // The eye button once the plain style's right view is built.
  const std::shared_ptr<ui::Button>& secureTextButton() const { return secureTextButton_; }

  // Margins of the text and placeholder; the plain style's right view adds to the right one.
  const gfx::EdgeInsets& insets() const { return insets_; }
  void setInsets(gfx::EdgeInsets insets) { insets_ = insets; }

  // Nothing changes for no string; no colour is RGB 198, 198, 198.
  void setPlaceHolderString(const std::optional<std::string>& placeholder, std::optional<gfx::Color> color);

  // An image view of the picture's size that takes touches; nullptr for no picture.
  static std::shared_ptr<ui::View> generateLeftView(const std::shared_ptr<const gfx::Image>& image);

  gfx::Rect textRectForBounds(const gfx::Rect& bounds) const override;
  gfx::Rect editingRectForBounds(const gfx::Rect& bounds) const override;
  // Ends 25 before the right edge whatever the right inset, so it may reach under the right view.
  gfx::Rect placeholderRectForBounds(const gfx::Rect& bounds) const override;
  gfx::Rect leftViewRectForBounds(const gfx::Rect& bounds) const override;
  gfx::Rect rightViewRectForBounds(const gfx::Rect& bounds) const override;

  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void layoutSubviews() override;
  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  std::string className() const override { return "QLTextField"; }

 protected:
  // The plain style's clear button shows only while the field is edited, as the phone's does.
  void didBecomeFirstResponder() override;
  void didResignFirstResponder() override;

 private:
  void textFieldChanged();
  void didClickClearButton();
  void didClickSecureTextButton();
  // The plain style's right view, made once: at the first draw or, when sooner, the first
  // layout in a window (headless runs draw only for screenshots).
  void buildRightViewIfNeeded();

  std::weak_ptr<QLTextFieldDelegate> textFieldDelegate_;
  int style_ = kBackgroundStyle;
  std::shared_ptr<const gfx::Image> normalBackground_;
  std::shared_ptr<const gfx::Image> selectedBackground_;
  double leftViewOffsetX_ = 15;
  std::shared_ptr<const gfx::Image> leftViewImage_;
  std::shared_ptr<const gfx::Image> selectedLeftViewImage_;
  std::shared_ptr<const gfx::Image> clearImage_;
  std::shared_ptr<const gfx::Image> secureTextImage_;
  std::shared_ptr<const gfx::Image> closeSecureTextImage_;
  std::shared_ptr<ui::Button> clearButton_;
  std::shared_ptr<ui::Button> secureTextButton_;
  gfx::EdgeInsets insets_;
  bool rightViewBuilt_ = false;
  fnd::ObserverToken textChangeObserver_;
};
