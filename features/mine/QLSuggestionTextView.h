#pragma once
#include <memory>
#include <string>

#include "fnd/NotificationCenter.h"
#include "gfx/Color.h"
#include "ui/TextView.h"

namespace ui {
class Label;
}  // namespace ui

// A text view with a placeholder while it is empty and a counter of the characters still
// allowed in its bottom-right corner. Both sit in the text's content, so they scroll with it.
class QLSuggestionTextView : public ui::TextView {
 public:
  // Views can take subviews only once they are owned, so the view is made here.
  static std::shared_ptr<QLSuggestionTextView> make(const gfx::Rect& frame);

  explicit QLSuggestionTextView(const gfx::Rect& frame);

  const std::string& placeholder() const { return placeholder_; }
  // An empty placeholder hides the label; any other is measured into the box left by
  // 7 points of margin.
  void setPlaceholder(const std::string& placeholder);
  gfx::Color placeholderColor() const { return placeholderColor_; }
  void setPlaceholderColor(gfx::Color color);
  long long maxWordNumber() const { return maxWordNumber_; }
  void setMaxWordNumber(long long number);
  void setFont(const gfx::Font& font) override;

  // Follows the text: the placeholder shows only while it is empty, and the counter never
  // reads below 0 (a composition may run past the limit until it is committed).
  void textDidChange();

  const std::shared_ptr<ui::Label>& placeholderLabel() const { return placeholderLabel_; }
  const std::shared_ptr<ui::Label>& countLab() const { return countLab_; }

  std::string className() const override { return "QLSuggestionTextView"; }

 private:
  void setUpLabels();

  std::string placeholder_;
  gfx::Color placeholderColor_ = gfx::Color::rgb(193, 193, 193);
  long long maxWordNumber_ = 0;
  std::shared_ptr<ui::Label> placeholderLabel_;
  std::shared_ptr<ui::Label> countLab_;
  fnd::ObserverToken textObserver_;
};
