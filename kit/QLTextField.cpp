/*
 * A text field with two looks chosen by style_. In the background style, the background image is
 * swapped on gaining and losing focus. In the plain style, a right view is built once, holding an
 * optional secure-entry toggle and clear button, and the right inset is widened to match. The left
 * image and an optional selected left image are swapped in as focus changes. The clear button
 * follows typed text through a notification observer and hides whenever focus leaves. Every edit,
 * including a clear, reaches textFieldDelegate as textFieldTextDidChanged.
 */
#include "kit/QLTextField.h"

#include <nlohmann/json.hpp>

#include "core/util/Image+QLResize.h"
#include "core/util/SimImageCache.h"
#include "fnd/SystemNotifications.h"
#include "gfx/AttributedString.h"
#include "gfx/Image.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Window.h"

namespace {

// The right view sits this far in from the field's right edge.
constexpr double kRightViewMargin = 5;
// The clear button reaches one point under the eye beside it.
constexpr double kClearButtonWidth = 28;
// How far the text may run under the right view.
constexpr double kRightViewOverlap = 8;
// The placeholder's width is bounds width minus the left inset and this margin; the right inset is
// not used.
constexpr double kPlaceholderRightMargin = 25;

std::shared_ptr<const gfx::Image> inputBackground() {
  auto image = SimImageCache::imageNamed("bg_inputView", true);
  // A missing image gives a null background rather than failing.
  return image ? resizableImage(*image) : nullptr;
}

}  // namespace

QLTextField::QLTextField(const gfx::Rect& frame) : ui::TextField(frame) {
  setBorderStyle(ui::TextBorderStyle::None);
  // Only the background style gets an image at construction; the plain style keeps whatever
  // ui::TextField starts with.
  if (style_ == kBackgroundStyle) setBackground(normalBackgroundImage());
  setContentVerticalAlignment(ui::ControlContentVerticalAlignment::Center);
  addTarget([](ui::Control& sender, const ui::Event*) { static_cast<QLTextField&>(sender).textFieldChanged(); },
            ui::ControlEventEditingChanged);
  // The clear button follows what the user types, not text set by code (which posts nothing).
  textChangeObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
      fnd::kTextFieldTextDidChangeNotification, nullptr, [this](const fnd::Notification& notification) {
        // The observer listens to every text field's notifications (no object filter), so it drops
        // those from other fields and acts only in the plain style.
        if (notification.object != static_cast<const ui::TextField*>(this) || style_ != kPlainStyle) return;
        // Shown only while editing with non-empty text.
        if (clearButton_) clearButton_->setHidden(text().empty() || !isEditing());
      });
}

void QLTextField::setTextFieldStyle(int style) {
  style_ = style;
  // The plain style gets an empty image rather than null.
  setBackground(style == kPlainStyle ? gfx::Image::empty() : normalBackgroundImage());
}

std::shared_ptr<const gfx::Image> QLTextField::normalBackgroundImage() {
  // Loaded on first use and cached. A null result is tried again on the next call.
  if (!normalBackground_) normalBackground_ = inputBackground();
  return normalBackground_;
}

std::shared_ptr<const gfx::Image> QLTextField::selectedBackgroundImage() {
  if (!selectedBackground_) selectedBackground_ = inputBackground();
  return selectedBackground_;
}

void QLTextField::setLeftViewImage(std::shared_ptr<const gfx::Image> image) {
  leftViewImage_ = std::move(image);
  // Built now, and rebuilt on each focus change from leftViewImage_ or selectedLeftViewImage_.
  setLeftView(generateLeftView(leftViewImage_));
  setLeftViewMode(ui::TextFieldViewMode::Always);
}

void QLTextField::setClearImage(std::shared_ptr<const gfx::Image> image) {
  clearImage_ = std::move(image);
  // Each call makes a new button. It joins the right view only if this runs before
  // buildRightViewIfNeeded.
  clearButton_ = ui::Button::make(ui::ButtonType::Custom);
  clearButton_->setImage(clearImage_, ui::ControlStateNormal);
  // A weak capture, so the button does not keep the field alive. Needs the field to be owned by a
  // shared_ptr.
  std::weak_ptr<QLTextField> weakSelf = sharedAs<QLTextField>();
  clearButton_->addTarget(
      [weakSelf](ui::Control&, const ui::Event*) {
        if (auto self = weakSelf.lock()) self->didClickClearButton();
      },
      ui::ControlEventTouchUpInside);
  clearButton_->setHidden(true);
}

void QLTextField::setSecureTextImage(std::shared_ptr<const gfx::Image> image) {
  secureTextImage_ = std::move(image);
  // Turns secure entry on now. The toggle button is made later, when the right view is built.
  setSecureTextEntry(true);
}

void QLTextField::setPlaceHolderString(const std::optional<std::string>& placeholder,
                                       std::optional<gfx::Color> color) {
  // No placeholder leaves the current one in place. The colour defaults to RGB 198, 198, 198.
  if (!placeholder) return;
  gfx::TextAttributes attributes;
  attributes.color = color.value_or(gfx::Color::rgb(198, 198, 198));
  setAttributedPlaceholder(gfx::AttributedString(*placeholder, attributes));
}

std::shared_ptr<ui::View> QLTextField::generateLeftView(const std::shared_ptr<const gfx::Image>& image) {
  if (!image) return nullptr;
  auto view = std::make_shared<ui::ImageView>(image);
  gfx::Size size = image->size();
  view->setFrame({0, 0, size.width, size.height});
  view->setUserInteractionEnabled(true);
  return view;
}

gfx::Rect QLTextField::textRectForBounds(const gfx::Rect& bounds) const {
  // Uses only the bounds size and insets_, so room for the left and right views must already be in
  // insets_.
  return {insets_.left, insets_.top, bounds.width() - insets_.left - insets_.right,
          bounds.height() - insets_.top - insets_.bottom};
}

gfx::Rect QLTextField::editingRectForBounds(const gfx::Rect& bounds) const { return textRectForBounds(bounds); }

gfx::Rect QLTextField::placeholderRectForBounds(const gfx::Rect& bounds) const {
  return {insets_.left, insets_.top, bounds.width() - insets_.left - kPlaceholderRightMargin,
          bounds.height() - insets_.top - insets_.bottom};
}

gfx::Rect QLTextField::leftViewRectForBounds(const gfx::Rect&) const {
  if (!leftView()) return {};
  gfx::Size own = frame().size;
  gfx::Size size = leftView()->frame().size;
  // Vertically centred on the field's own height; x is leftViewOffsetX_.
  return {leftViewOffsetX_, (own.height - size.height) / 2, size.width, size.height};
}

gfx::Rect QLTextField::rightViewRectForBounds(const gfx::Rect&) const {
  if (!rightView()) return {};
  gfx::Size own = frame().size;
  gfx::Size size = rightView()->frame().size;
  // Right-aligned kRightViewMargin in from the edge and vertically centred.
  return {own.width - size.width - kRightViewMargin, (own.height - size.height) / 2, size.width, size.height};
}

bool QLTextField::becomeFirstResponder() {
  if (style_ == kBackgroundStyle) setBackground(selectedBackgroundImage());
  // Falls back to the normal left image when no selected image is set.
  setLeftView(generateLeftView(selectedLeftViewImage_ ? selectedLeftViewImage_ : leftViewImage_));
  return ui::TextField::becomeFirstResponder();
}

bool QLTextField::resignFirstResponder() {
  if (style_ == kBackgroundStyle) setBackground(normalBackgroundImage());
  setLeftView(generateLeftView(leftViewImage_));
  return ui::TextField::resignFirstResponder();
}

void QLTextField::layoutSubviews() {
  // The right view is built once, at the first layout while in a window or at the first draw,
  // whichever comes first.
  if (window()) buildRightViewIfNeeded();
  ui::TextField::layoutSubviews();
}

void QLTextField::draw(gfx::Context& context, const gfx::Rect& rect) {
  ui::TextField::draw(context, rect);
  buildRightViewIfNeeded();
}

void QLTextField::buildRightViewIfNeeded() {
  // Outside the plain style it returns without setting the flag, so switching to the plain style
  // later still builds the right view.
  if (rightViewBuilt_ || style_ != kPlainStyle) return;
  rightViewBuilt_ = true;
  double height = frame().size.height;
  auto container = std::make_shared<ui::View>(gfx::Rect{0, 0, 0, height});
  double width = 0;
  if (secureTextImage_) {
    secureTextButton_ = ui::Button::make(ui::ButtonType::Custom);
    secureTextButton_->setImage(secureTextImage_, ui::ControlStateNormal);
    secureTextButton_->setImage(closeSecureTextImage_ ? closeSecureTextImage_ : secureTextImage_,
                                ui::ControlStateSelected);
    std::weak_ptr<QLTextField> weakSelf = sharedAs<QLTextField>();
    secureTextButton_->addTarget(
        [weakSelf](ui::Control&, const ui::Event*) {
          if (auto self = weakSelf.lock()) self->didClickSecureTextButton();
        },
        ui::ControlEventTouchUpInside);
    container->addSubview(secureTextButton_);
    // Each button adds kButtonWidth to the container's width.
    width += kButtonWidth;
  }
  if (clearButton_) {
    container->addSubview(clearButton_);
    width += kButtonWidth;
  }
  container->setFrame({0, 0, width, height});
  // The secure toggle takes the rightmost kButtonWidth.
  if (secureTextButton_) secureTextButton_->setFrame({width - kButtonWidth, 0, kButtonWidth, height});
  // The clear button is pinned at x 0 with its own width, whether or not a secure toggle sits
  // beside it.
  if (clearButton_) clearButton_->setFrame({0, 0, kClearButtonWidth, height});
  // The mode is set only when there are buttons, though the container is installed in either case.
  if (width > 0) setRightViewMode(ui::TextFieldViewMode::Always);
  setRightView(container);
  // The inset grows by the buttons' width less the overlap. With no buttons this lowers it by 8.
  insets_.right += width - kRightViewOverlap;
}

void QLTextField::textFieldChanged() {
  if (auto delegate = textFieldDelegate()) delegate->textFieldTextDidChanged(*this);
}

void QLTextField::didClickClearButton() {
  clearButton_->setHidden(true);
  // Text set from code posts no change notification, so the delegate is told by hand on the next
  // line.
  setText("");
  textFieldChanged();
  // Editing goes on: a parent clears a field to type it again.
}

void QLTextField::didBecomeFirstResponder() {
  ui::TextField::didBecomeFirstResponder();
  // On focus, the clear button shows at once if text is already there.
  if (clearButton_ && style_ == kPlainStyle) clearButton_->setHidden(text().empty());
}

void QLTextField::didResignFirstResponder() {
  ui::TextField::didResignFirstResponder();
  if (clearButton_) clearButton_->setHidden(true);
}

void QLTextField::didClickSecureTextButton() {
  // The button's selected state mirrors the toggle, so it shows closeSecureTextImage_ (or the same
  // image) while secure entry is off.
  secureTextButton_->setSelected(!secureTextButton_->isSelected());
  setSecureTextEntry(!isSecureTextEntry());
}
