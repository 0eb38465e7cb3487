#pragma once
#include <memory>
#include <optional>
#include <string>

#include "gfx/AttributedString.h"
#include "gfx/Font.h"
#include "ui/Control.h"
#include "ui/Keyboard.h"
#include "ui/TextInput.h"

namespace gfx {
class Image;
}  // namespace gfx

namespace ui {

class Button;
class TextField;

// Held weakly; every answer defaults to the phone's.
class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  virtual bool shouldBeginEditing(TextField&) { return true; }
  virtual void didBeginEditing(TextField&) {}
  virtual bool shouldEndEditing(TextField&) { return true; }
  virtual void didEndEditing(TextField&) {}
  // `range` is in UTF-16 units of the current text.
  virtual bool shouldChangeCharacters(TextField&, gfx::TextRange /*range*/, const std::string& /*replacement*/) {
    return true;
  }
  virtual bool shouldClear(TextField&) { return true; }
  virtual bool shouldReturn(TextField&) { return true; }
};

enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };
enum class TextBorderStyle { None, Line, Bezel, RoundedRect };

// A one-line text input. A tap makes it first responder (the delegate may veto), which
// brings up the keyboard; typed keys go through shouldChangeCharacters and, when taken,
// send EditingChanged and post the text-did-change notification. Text set by code does
// neither. The caret is always at the end.
class TextField : public Control, public TextInput {
 public:
  static constexpr double kClearButtonSize = 19;

  explicit TextField(const gfx::Rect& frame = {});

  const std::string& text() const { return text_; }
  // Subclasses that keep state on the text override this and call the base.
  virtual void setText(const std::string& text);
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(const std::string& p);
  // Shown in place of the plain placeholder when set.
  const std::optional<gfx::AttributedString>& attributedPlaceholder() const { return attributedPlaceholder_; }
  void setAttributedPlaceholder(std::optional<gfx::AttributedString> p);
  const gfx::Font& font() const { return font_; }
  void setFont(const gfx::Font& f);
  gfx::Color textColor() const { return textColor_; }
  void setTextColor(gfx::Color c);
  gfx::TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(gfx::TextAlignment a);
  TextBorderStyle borderStyle() const { return borderStyle_; }
  void setBorderStyle(TextBorderStyle s);
  const std::shared_ptr<const gfx::Image>& background() const { return background_; }
  void setBackground(std::shared_ptr<const gfx::Image> image);

  bool isSecureTextEntry() const { return secure_; }
  // Lays the field out again as well: a secure and a plain text take different widths.
  void setSecureTextEntry(bool s);
  KeyboardType keyboardType() const { return keyboardType_; }
  void setKeyboardType(KeyboardType t) { keyboardType_ = t; }
  ReturnKeyType returnKeyType() const { return returnKeyType_; }
  void setReturnKeyType(ReturnKeyType t) { returnKeyType_ = t; }
  bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
  void setClearsOnBeginEditing(bool c) { clearsOnBeginEditing_ = c; }

  TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
  void setClearButtonMode(TextFieldViewMode m);
  const std::shared_ptr<View>& leftView() const { return leftView_; }
  void setLeftView(std::shared_ptr<View> v);
  TextFieldViewMode leftViewMode() const { return leftViewMode_; }
  void setLeftViewMode(TextFieldViewMode m);
  const std::shared_ptr<View>& rightView() const { return rightView_; }
  void setRightView(std::shared_ptr<View> v);
  TextFieldViewMode rightViewMode() const { return rightViewMode_; }
  void setRightViewMode(TextFieldViewMode m);
  // The clear button, when the mode shows it now.
  std::shared_ptr<Button> clearButton() const;

  std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
  virtual void setDelegate(std::weak_ptr<TextFieldDelegate> d) { delegate_ = std::move(d); }
  bool isEditing() const { return editing_; }

  // Layout rectangles in bounds coordinates; subclasses move them.
  virtual gfx::Rect borderRectForBounds(const gfx::Rect& bounds) const { return bounds; }
  virtual gfx::Rect textRectForBounds(const gfx::Rect& bounds) const;
  virtual gfx::Rect editingRectForBounds(const gfx::Rect& bounds) const { return textRectForBounds(bounds); }
  virtual gfx::Rect placeholderRectForBounds(const gfx::Rect& bounds) const { return textRectForBounds(bounds); }
  virtual gfx::Rect leftViewRectForBounds(const gfx::Rect& bounds) const;
  virtual gfx::Rect rightViewRectForBounds(const gfx::Rect& bounds) const;
  virtual gfx::Rect clearButtonRectForBounds(const gfx::Rect& bounds) const;

  // What shows: the text (bullets when secure) or else the placeholder.
  std::string displayedText() const;

  // Responder.
  bool canBecomeFirstResponder() const override { return isEnabled(); }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;

  // Keys.
  void insertText(const std::string& text) override;
  void deleteBackward() override;
  void insertReturn() override;

  void layoutSubviews() override;
  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  bool overridesDraw() const override { return true; }
  void endTracking(const Touch* touch, const Event* event) override;
  std::string className() const override { return "TextField"; }
  std::vector<std::string> dumpTexts() const override;

 protected:
  void didBecomeFirstResponder() override;
  void didResignFirstResponder() override;

 private:
  bool showsForMode(TextFieldViewMode mode) const;
  void userEdit(gfx::TextRange range, const std::string& replacement);
  void clearTapped();
  void updateAccessories();

  std::string text_;
  std::string placeholder_;
  std::optional<gfx::AttributedString> attributedPlaceholder_;
  gfx::Font font_ = gfx::Font::systemFont(17);
  gfx::Color textColor_ = gfx::Color::black();
  gfx::TextAlignment alignment_ = gfx::TextAlignment::Natural;
  TextBorderStyle borderStyle_ = TextBorderStyle::None;
  std::shared_ptr<const gfx::Image> background_;
  KeyboardType keyboardType_ = KeyboardType::Default;
  ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
  TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
  TextFieldViewMode leftViewMode_ = TextFieldViewMode::Never;
  TextFieldViewMode rightViewMode_ = TextFieldViewMode::Never;
  std::shared_ptr<View> leftView_;
  std::shared_ptr<View> rightView_;
  std::shared_ptr<Button> clearButton_;
  std::weak_ptr<TextFieldDelegate> delegate_;
  bool secure_ = false;
  bool clearsOnBeginEditing_ = false;
  bool editing_ = false;
};

}  // namespace ui
