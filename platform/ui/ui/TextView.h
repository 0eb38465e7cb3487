#pragma once
#include <memory>
#include <optional>
#include <string>

#include "gfx/AttributedString.h"
#include "gfx/Font.h"
#include "ui/Keyboard.h"
#include "ui/ScrollView.h"
#include "ui/TextInput.h"

namespace ui {

class TextView;

// Held weakly; every answer defaults to the phone's.
class TextViewDelegate {
 public:
  virtual ~TextViewDelegate() = default;
  virtual bool shouldBeginEditing(TextView&) { return true; }
  virtual void didBeginEditing(TextView&) {}
  virtual bool shouldEndEditing(TextView&) { return true; }
  virtual void didEndEditing(TextView&) {}
  // `range` is in UTF-16 units of the current text.
  virtual bool shouldChangeText(TextView&, gfx::TextRange /*range*/, const std::string& /*replacement*/) { return true; }
  virtual void didChange(TextView&) {}
};

// Multi-line editable text that scrolls. Laid out in the bounds less textContainerInset
// and 5 points of padding on each side; the content size follows the text's height. A
// tap makes an editable view first responder; user edits go through shouldChangeText,
// then didChange and the text-view notification; text set by code does neither.
// Subviews live in the content's coordinates, so they scroll with the text.
//
// Marked text is what an input method is still composing (pinyin before a character is
// chosen): it is part of the text, and each change of it is a user edit, but it is not
// final. Committing it with insertText() replaces it with the chosen text; unmarkText()
// keeps it as typed.
class TextView : public ScrollView, public TextInput {
 public:
  static constexpr double kLinePadding = 5;

  explicit TextView(const gfx::Rect& frame = {});

  const std::string& text() const { return text_; }
  void setText(const std::string& text);
  const gfx::Font& font() const { return font_; }
  // Subclasses that dress the text with labels of their own follow the font here.
  virtual void setFont(const gfx::Font& f);
  gfx::Color textColor() const { return textColor_; }
  void setTextColor(gfx::Color c);
  gfx::TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(gfx::TextAlignment a);
  gfx::EdgeInsets textContainerInset() const { return inset_; }
  void setTextContainerInset(gfx::EdgeInsets e);
  bool isEditable() const { return editable_; }
  void setEditable(bool e) { editable_ = e; }
  KeyboardType keyboardType() const { return keyboardType_; }
  void setKeyboardType(KeyboardType t) { keyboardType_ = t; }
  ReturnKeyType returnKeyType() const { return returnKeyType_; }
  void setReturnKeyType(ReturnKeyType t) { returnKeyType_ = t; }
  std::shared_ptr<TextViewDelegate> textViewDelegate() const { return delegate_.lock(); }
  void setTextViewDelegate(std::weak_ptr<TextViewDelegate> d) { delegate_ = std::move(d); }
  bool isEditing() const { return editing_; }

  // The text as drawn, with the view's attributes.
  gfx::AttributedString displayedText() const;

  bool canBecomeFirstResponder() const override { return editable_; }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void insertText(const std::string& text) override;
  void deleteBackward() override;
  void insertReturn() override { insertText("\n"); }

  // The part of the text being composed, in UTF-16 units; empty when nothing is pending.
  std::optional<gfx::TextRange> markedTextRange() const { return marked_; }
  // Replaces the pending composition (or adds one at the end) with `text`, still pending;
  // an empty text ends the composition with nothing left of it.
  void setMarkedText(const std::string& text);
  // Ends the composition keeping its text.
  void unmarkText();

  gfx::Size sizeThatFits(gfx::Size size) const override;
  void layoutSubviews() override;
  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  bool overridesDraw() const override { return true; }
  void touchesEnded(const TouchList& touches, const Event& event) override;
  std::string className() const override { return "TextView"; }
  std::vector<std::string> dumpTexts() const override;

 protected:
  void didBecomeFirstResponder() override;
  void didResignFirstResponder() override;

 private:
  // False when the delegate refused the edit.
  bool userEdit(gfx::TextRange range, const std::string& replacement,
                std::optional<gfx::TextRange> markedAfter);
  void didChangeText();
  void updateContentSize();

  std::string text_;
  gfx::Font font_ = gfx::Font::systemFont(12);
  gfx::Color textColor_ = gfx::Color::black();
  gfx::TextAlignment alignment_ = gfx::TextAlignment::Natural;
  gfx::EdgeInsets inset_{8, 0, 8, 0};
  KeyboardType keyboardType_ = KeyboardType::Default;
  ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
  std::weak_ptr<TextViewDelegate> delegate_;
  bool editable_ = true;
  bool editing_ = false;
  std::optional<gfx::TextRange> marked_;
};

}  // namespace ui
