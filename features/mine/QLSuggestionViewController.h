#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "core/util/QLBaseViewController.h"
#include "core/util/QLCutWriteSettlement.h"
#include "ui/GestureRecognizer.h"
#include "ui/TextView.h"

class QLSuggestionTextView;
namespace ui {
class Button;
}  // namespace ui

// Where a parent writes to the makers: a message of at most 120 characters, sent with
// "提交"; once the server has it the screen thanks her and goes back. When its answer says
// so after her sign-in ended, that happens at her return, never for another parent (whose
// sign-in takes the screen away).
class QLSuggestionViewController : public QLBaseViewController,
                                   public ui::TextViewDelegate,
                                   public ui::GestureRecognizerDelegate {
 public:
  // In UTF-16 units, as the server counts.
  static constexpr std::size_t kMaxWordNumber = 120;

  void viewDidLoad() override;

  void didChange(ui::TextView& textView) override;
  // The background tap takes only touches outside the text view: tapping into it keeps
  // the keyboard.
  bool shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;

  // Puts the keyboard away when there is something typed.
  void tapOnBgView();
  void commitSuggestion();

  // `text` cut to at most `limit` UTF-16 units without splitting a user-perceived character.
  static std::string truncatedText(const std::string& text, std::size_t limit);

  const std::shared_ptr<QLSuggestionTextView>& suggestionTextView() const { return suggestionTextView_; }
  const std::shared_ptr<ui::Button>& commitButton() const { return commitButton_; }

  std::string className() const override { return "QLSuggestionViewController"; }

 private:
  std::shared_ptr<ui::Button> setupRightBarButtonItem();
  void setupSuggestionTextView();
  void didSubmit();

  std::shared_ptr<QLSuggestionTextView> suggestionTextView_;
  std::shared_ptr<ui::Button> commitButton_;
  QLCutWriteSettlement cutSubmission_;
};
