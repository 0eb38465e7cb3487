/*
 * Builds the comment bar and turns the text view's delegate calls into calls on the bar's own
 * delegate. setUp adds the send button, counter and text view, each made lazily by its getter; the
 * button's getter reads the text view to place itself and the counter's reads the button, so
 * whichever is asked first makes what it needs. Both the button and the return key send through
 * didPressSendButton, which clears the text only when the delegate accepts it. Height changes are
 * reported before the bar resizes itself, and every text change updates the characters-left
 * counter.
 */
#include "features/feed/QLChatBoxView.h"

#include "core/util/String+QLCheckEmoji.h"
#include "core/util/View+SimCategory.h"
#include "fnd/Text.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "kit/Button+QLCustom.h"
#include "kit/SimLoading.h"
#include "ui/Button.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/TextView.h"

namespace {
constexpr double kChatBoxTextLeft = 15;
constexpr double kChatBoxTextTop = 8;
constexpr double kChatBoxTextHeight = 34;
// The text view leaves this much of the bar's width to the button and the margins.
constexpr double kChatBoxTextWidthInset = 99;
constexpr gfx::Size kChatBoxSendButtonSize{57, 32};
}  // namespace

std::shared_ptr<QLChatBoxView> QLChatBoxView::initWithFrame(const gfx::Rect& frame) {
  auto bar = std::make_shared<QLChatBoxView>(frame);
  bar->setUp();
  return bar;
}

QLChatBoxView::QLChatBoxView(const gfx::Rect& frame) : ui::View(frame) {}

QLChatBoxView::~QLChatBoxView() {
  // Detaches the bar from the text view as the bar goes.
  if (inputTextView_) inputTextView_->setDelegate({});
}

void QLChatBoxView::setUp() {
  setBackgroundColor(gfx::Color::white(1, 0.96));
  setUserInteractionEnabled(true);
  // The 0.5-point top border, added last so it draws above the other subviews.
  auto line = std::make_shared<ui::View>(gfx::Rect{0, 0, bounds().width(), 0.5});
  line->setBackgroundColor(gfx::Color::black().withAlpha(0.2));
  addSubview(sendButton());
  addSubview(leftInputCountLabel());
  addSubview(inputTextView());
  addSubview(line);
}

const std::shared_ptr<growingtextview::GrowingTextView>& QLChatBoxView::inputTextView() {
  if (inputTextView_) return inputTextView_;
  inputTextView_ = growingtextview::GrowingTextView::make({
      kChatBoxTextLeft, kChatBoxTextTop, bounds().width() - kChatBoxTextWidthInset, kChatBoxTextHeight});
  inputTextView_->setContentInset({});
  inputTextView_->setMinNumberOfLines(1);
  inputTextView_->setMaxNumberOfLines(5);
  inputTextView_->setReturnKeyType(ui::ReturnKeyType::Send);
  inputTextView_->setFont(gfx::Font::systemFont(15));
  inputTextView_->setTextColor(gfx::Color::rgb(51, 51, 51));
  inputTextView_->setPlaceholder("评论");
  inputTextView_->setPlaceholderColor(gfx::Color::rgb(193, 193, 193));
  // sharedAs needs the bar already owned by a shared_ptr, which is why bars come from
  // initWithFrame with setUp run after construction.
  inputTextView_->setDelegate(sharedAs<QLChatBoxView>());
  const auto& textView = inputTextView_->internalTextView();
  textView->setScrollIndicatorInsets({6, 0, 6, 0});
  textView->setTintColor(gfx::Color::rgb(39, 184, 244));
  inputTextView_->layer()->setCornerRadius(4);
  inputTextView_->layer()->setBorderColor(gfx::Color::rgb(204, 204, 204));
  inputTextView_->layer()->setBorderWidth(0.5);
  return inputTextView_;
}

const std::shared_ptr<ui::Button>& QLChatBoxView::sendButton() {
  if (sendButton_) return sendButton_;
  sendButton_ = ovalButtonWithSize(kChatBoxSendButtonSize);
  sendButton_->setTitle("发送");
  // Sits 1 point above the text view's bottom and 15 from the right; the flexible left and top
  // margins keep it at the bottom-right as the bar grows.
  setBottom(*sendButton_, bottom(*inputTextView()) - 1);
  setRight(*sendButton_, bounds().width() - 15);
  sendButton_->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleTopMargin);
  // Captured weakly so the button's handler does not keep the bar alive.
  std::weak_ptr<QLChatBoxView> weak = sharedAs<QLChatBoxView>();
  sendButton_->addTarget(
      weak,
      [weak](ui::Control& sender, const ui::Event*) {
        if (auto self = weak.lock()) self->didPressSendButton(&sender);
      },
      ui::ControlEventTouchUpInside);
  return sendButton_;
}

const std::shared_ptr<ui::Label>& QLChatBoxView::leftInputCountLabel() {
  if (leftInputCountLabel_) return leftInputCountLabel_;
  // Takes the button's width and is centred on it; its vertical place is set in didChange.
  leftInputCountLabel_ = std::make_shared<ui::Label>(gfx::Rect{0, 28, width(*sendButton()), 15});
  leftInputCountLabel_->setTextColor(gfx::Color::rgb(255, 34, 11));
  leftInputCountLabel_->setTextAlignment(gfx::TextAlignment::Center);
  leftInputCountLabel_->setFont(gfx::Font::systemFont(14));
  leftInputCountLabel_->setHidden(true);
  setCenterX(*leftInputCountLabel_, centerX(*sendButton()));
  return leftInputCountLabel_;
}

void QLChatBoxView::didPressSendButton(ui::Control*) {
  auto delegate = this->delegate();
  // With no delegate nothing is sent and the text stays.
  if (!delegate) return;
  if (delegate->chatBoxViewShouldSendText(*this, inputTextView()->text())) inputTextView()->setText("");
}

bool QLChatBoxView::shouldChangeText(growingtextview::GrowingTextView&, gfx::TextRange,
                                     const std::string& replacement) {
  // Emoji are refused as typed, with a tip, and never enter the text.
  if (isEmoji(replacement)) {
    SimLoading::showTips("暂时不支持表情");
    return false;
  }
  // The return key sends instead of inserting a line break; the break is dropped whether or not
  // the delegate takes the text.
  if (replacement == "\n") {
    didPressSendButton(nullptr);
    return false;
  }
  return true;
}

void QLChatBoxView::willChangeHeight(growingtextview::GrowingTextView& view, double newHeight) {
  // Example: a 34-point text view growing to 52 gives 18; the delegate hears +18 before the bar
  // grows 18 downward.
  const double difference = newHeight - view.frame().height();
  if (auto delegate = this->delegate()) delegate->chatBoxViewHeightWillChange(*this, difference);
  setHeight(*this, ::height(*this) + difference);
}

void QLChatBoxView::didChange(growingtextview::GrowingTextView& view) {
  if (auto delegate = this->delegate()) delegate->chatBoxViewTextDidChange(*this, view.text());
  // A pinyin still being chosen is not the text yet.
  if (view.internalTextView()->markedTextRange()) return;
  // Counts UTF-16 units: at 139 the counter hides, at 140 it shows "0", at 150 "-10".
  const auto length = static_cast<long long>(fnd::utf16Length(view.text()));
  auto& counter = leftInputCountLabel();
  counter->setHidden(length < kCountLimit);
  // Re-placed each time, 15 points above the button, since the button moves as the bar changes
  // height.
  setBottom(*counter, top(*sendButton()) - 15);
  counter->setText(std::to_string(kCountLimit - length));
}
