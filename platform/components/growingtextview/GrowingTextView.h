#pragma once
#include <memory>
#include <optional>
#include <string>

#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Geometry.h"
#include "gfx/TextLayout.h"
#include "ui/Keyboard.h"
#include "ui/View.h"

namespace ui {
class Label;
class TextView;
}  // namespace ui

namespace growingtextview {

class GrowingTextView;

// Held weakly; every method is optional.
class GrowingTextViewDelegate {
 public:
  virtual ~GrowingTextViewDelegate() = default;
  // A user edit replacing `range` (UTF-16 units of the current text); false refuses it.
  virtual bool shouldChangeText(GrowingTextView&, gfx::TextRange /*range*/, const std::string& /*replacement*/) {
    return true;
  }
  // The view is about to take the new height (frame height, content inset included); its
  // frame still has the old one, so the delegate can move itself by the difference.
  virtual void willChangeHeight(GrowingTextView&, double /*height*/) {}
  virtual void didChange(GrowingTextView&) {}
  // True: the return key ends editing instead of starting a new line.
  virtual bool shouldReturn(GrowingTextView&) { return false; }
};

// A text input that grows with its text from minNumberOfLines to maxNumberOfLines lines,
// then stops growing and scrolls its text, keeping the newest line in sight. Only its
// height changes; its top stays where it is, and a delegate that wants it to grow upward
// moves it in willChangeHeight. A line holding Chinese is taller than a Latin one, so
// the height follows the lines actually laid out, not a line count times one line height;
// the minimum is measured with Latin lines, the plain line height of the font.
// The height is refitted at each change of the text, not when a setter changes the lines,
// font or insets, so an owner's set-up never hears a height change. Text set by code
// refits and tells didChange like typing does, so emptying it after a send shrinks it back.
// The placeholder shows while the text is empty. Made with make(), which adds its subviews.
class GrowingTextView : public ui::View {
 public:
  static std::shared_ptr<GrowingTextView> make(const gfx::Rect& frame = {});
  explicit GrowingTextView(const gfx::Rect& frame = {});
  ~GrowingTextView() override;

  int minNumberOfLines() const { return minLines_; }
  void setMinNumberOfLines(int lines);
  int maxNumberOfLines() const { return maxLines_; }
  void setMaxNumberOfLines(int lines);

  const std::string& text() const;
  void setText(const std::string& text);
  const gfx::Font& font() const;
  void setFont(const gfx::Font& font);
  gfx::Color textColor() const;
  void setTextColor(gfx::Color color);
  const std::string& placeholder() const;
  void setPlaceholder(const std::string& placeholder);
  gfx::Color placeholderColor() const;
  void setPlaceholderColor(gfx::Color color);
  // Between the view's edges and its text view.
  gfx::EdgeInsets contentInset() const { return contentInset_; }
  void setContentInset(gfx::EdgeInsets inset);
  ui::ReturnKeyType returnKeyType() const;
  void setReturnKeyType(ui::ReturnKeyType type);

  std::shared_ptr<GrowingTextViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<GrowingTextViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // The text view inside: its scroll-indicator insets, tint and marked text are reached here.
  const std::shared_ptr<ui::TextView>& internalTextView() const { return textView_; }
  const std::shared_ptr<ui::Label>& placeholderLabel() const { return placeholderLabel_; }

  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  // The text view inside is first responder.
  bool isEditing() const;

  // The frame height the current text asks for.
  double fittingHeight() const;

  void layoutSubviews() override;
  std::string className() const override { return "GrowingTextView"; }

 private:
  class TextViewForwarder;

  void textDidChange();
  void refitHeight();
  void updatePlaceholder();

  std::shared_ptr<ui::TextView> textView_;
  std::shared_ptr<ui::Label> placeholderLabel_;
  std::shared_ptr<TextViewForwarder> forwarder_;
  std::weak_ptr<GrowingTextViewDelegate> delegate_;
  gfx::EdgeInsets contentInset_;
  int minLines_ = 1;
  int maxLines_ = 3;
};

}  // namespace growingtextview
