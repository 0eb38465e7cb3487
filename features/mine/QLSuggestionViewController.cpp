/*
 * Runs the feedback screen: a bordered text view and a "提交" bar button that is enabled only while
 * there is text. didChange keeps the text within kMaxWordNumber UTF-16 units, cutting at whole
 * composed characters, but waits while a Chinese composition is open. A tap outside the text view
 * ends editing; the gesture delegate drops touches inside it. commitSuggestion posts the text to
 * the feedback path. Success shows a tip and pops the screen. A failure first goes to
 * cutSubmission_.settle, and the common error is shown only when settle returns false.
 */
#include "features/mine/QLSuggestionViewController.h"

#include <nlohmann/json.hpp>

#include "core/net/QLCommonRequest.h"
#include "core/services/UMengAnalyticsService.h"
#include "core/util/BarButtonItem+SimCategory.h"
#include "features/mine/QLSuggestionTextView.h"
#include "fnd/Text.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "kit/SimLoading.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Keyboard.h"
#include "ui/Layer.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Touch.h"

namespace {

constexpr const char* kFeedbackPath = "/parent/user/feedback";

}  // namespace

void QLSuggestionViewController::viewDidLoad() {
  QLBaseViewController::viewDidLoad();
  setTitle("意见反馈");
  view()->setBackgroundColor(gfx::Color::whiteColor());
  // The button must exist before the bar item that wraps it. The item starts disabled because the
  // text starts empty.
  commitButton_ = setupRightBarButtonItem();
  auto item = std::make_shared<ui::BarButtonItem>(commitButton_);
  navigationItem()->setRightBarButtonItem(item);
  setBtnEnabled(*item, false);
  setupSuggestionTextView();
  setAutomaticallyAdjustsScrollViewInsets(false);
}

std::shared_ptr<ui::Button> QLSuggestionViewController::setupRightBarButtonItem() {
  auto button = ui::Button::make(ui::ButtonType::Custom, gfx::Rect{0, 0, 40, 20});
  button->setTitle("提交");
  button->setTitleColor(gfx::Color::rgb(39, 184, 244));
  button->setTitleColor(gfx::Color::rgb(179, 184, 190), ui::ControlStateDisabled);
  button->titleLabel()->setFont(gfx::Font::systemFont(16));
  // A weak pointer, so the button's target does not keep the controller that owns the button
  // alive.
  std::weak_ptr<QLSuggestionViewController> weak = sharedAs<QLSuggestionViewController>();
  button->addTarget(
      [weak](ui::Control&, const ui::Event*) {
        if (auto self = weak.lock()) self->commitSuggestion();
      },
      ui::ControlEventTouchUpInside);
  return button;
}

void QLSuggestionViewController::setupSuggestionTextView() {
  const double w = view()->bounds().width();
  // Fixed at y 79, 15 points in from each side; in a 375-wide view that is 345 wide and 208 tall.
  suggestionTextView_ = QLSuggestionTextView::make(gfx::Rect{15, 79, w - 30, 208});
  suggestionTextView_->setBackgroundColor(gfx::Color::clear());
  // Set before the placeholder, so the placeholder is measured in the 15-point font.
  suggestionTextView_->setFont(gfx::Font::systemFont(15));
  suggestionTextView_->setTextColor(gfx::Color::rgb(51, 51, 51));
  auto self = sharedAs<QLSuggestionViewController>();
  suggestionTextView_->setTextViewDelegate(std::static_pointer_cast<ui::TextViewDelegate>(self));
  suggestionTextView_->layer()->setCornerRadius(4);
  suggestionTextView_->layer()->setBorderWidth(0.5);
  suggestionTextView_->layer()->setBorderColor(gfx::Color::rgb(204, 204, 204));
  suggestionTextView_->setClipsToBounds(true);
  suggestionTextView_->setPlaceholder("请输入你的宝贵意见");
  suggestionTextView_->setPlaceholderColor(gfx::Color::rgb(193, 193, 193));
  suggestionTextView_->setMaxWordNumber(kMaxWordNumber);
  view()->addSubview(suggestionTextView_);

  std::weak_ptr<QLSuggestionViewController> weak = self;
  auto tap = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
    if (auto page = weak.lock()) page->tapOnBgView();
  });
  // The delegate below decides which touches this recognizer sees.
  tap->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(self));
  view()->addGestureRecognizer(tap);
}

bool QLSuggestionViewController::shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
  auto hit = touch.view();
  // Walks up from the touched view. A touch anywhere inside the text view, its labels included, is
  // refused, so placing the cursor is not taken as a background tap.
  for (auto view = hit; view; view = view->superview()) {
    if (view == suggestionTextView_) return false;
  }
  return true;
}

void QLSuggestionViewController::tapOnBgView() {
  // Editing ends only when there is text; an empty view keeps the keyboard.
  if (!suggestionTextView_->text().empty()) suggestionTextView_->resignFirstResponder();
}

std::string QLSuggestionViewController::truncatedText(const std::string& text, std::size_t limit) {
  // Text within the limit is returned unchanged. Otherwise whole characters are kept while their
  // UTF-16 end stays within the limit. For example, with limit 5 and "abcd😀" (6 units), the emoji
  // ends at 6, so the loop stops and "abcd" is returned rather than half a surrogate pair.
  if (fnd::utf16Length(text) <= limit) return text;
  std::size_t bytes = 0;
  for (const fnd::TextSpan& character : fnd::composedCharacterRanges(text)) {
    if (character.utf16.end() > limit) break;
    bytes = character.bytes.end();
  }
  return text.substr(0, bytes);
}

void QLSuggestionViewController::didChange(ui::TextView& textView) {
  // The button follows every edit: enabled exactly when there is text.
  if (auto item = navigationItem()->rightBarButtonItem()) setBtnEnabled(*item, !textView.text().empty());
  // A Chinese composition may pass the limit while pinyin is being typed: it is cut only
  // once a character has been chosen.
  const bool composing = ui::Keyboard::shared()->primaryLanguage() == "zh-Hans" &&
                         textView.markedTextRange().has_value();
  // An open composition is left alone; the length is checked on the change that commits it.
  if (composing) return;
  if (fnd::utf16Length(textView.text()) > kMaxWordNumber) {
    textView.setText(truncatedText(textView.text(), kMaxWordNumber));
  }
}

void QLSuggestionViewController::commitSuggestion() {
  // Counted on every tap, before the request and whatever its answer.
  UMengAnalyticsService::eventWithType(kQLEventMeFeedbackSubmit);
  // The screen stays until the reply, so the parent always hears how her message fared; a
  // reply cut off by her sign-out shows nothing then.
  auto self = sharedAs<QLSuggestionViewController>();
  // Both callbacks hold a strong pointer, so the controller lives until the reply even if the
  // screen has been left.
  QLCommonRequest::requestPath(
      kFeedbackPath, std::nullopt, fnd::Json{{"message", suggestionTextView_->text()}},
      [self](const std::shared_ptr<SimRequest>&, const fnd::Json&) { self->didSubmit(); },
      [self](const std::shared_ptr<SimRequest>&, const fnd::Error& error) {
        // Taken after her sign-in ended: she finds it sent when she is back, not a message to
        // send again. Otherwise her message stays for her to send.
        std::weak_ptr<QLSuggestionViewController> weak = self;
        const auto thanked = [weak] {
          auto page = weak.lock();
          if (!page) return;
          page->tellWhenShown([weak] {
            if (auto shown = weak.lock()) shown->didSubmit();
          });
        };
        // When settle does not take the failure, the server's error is shown and the text stays.
        if (!self->cutSubmission_.settle(error, thanked, {})) QLCommonRequest::showCommonErrorInfo(error);
      });
}

void QLSuggestionViewController::didSubmit() {
  SimLoading::showLoadingType(1, "提交成功");
  // Goes back only while the page still has a navigation controller.
  if (auto navigation = navigationController()) navigation->popViewController(true);
}
