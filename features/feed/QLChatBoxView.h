#pragma once
#include <memory>
#include <string>

#include "gfx/Geometry.h"
#include "growingtextview/GrowingTextView.h"
#include "ui/View.h"

namespace ui {
class Button;
class Control;
class Label;
}  // namespace ui

class QLChatBoxView;

// Held weakly; every method is optional.
class QLChatBoxViewDelegate {
 public:
  virtual ~QLChatBoxViewDelegate() = default;
  // True lets the bar clear its text: the owner took it.
  virtual bool chatBoxViewShouldSendText(QLChatBoxView&, const std::string& /*text*/) { return false; }
  // The bar is about to grow by `difference` (negative: shrink); it grows downward from its
  // top, so an owner that keeps its bottom in place moves it up by as much.
  virtual void chatBoxViewHeightWillChange(QLChatBoxView&, double /*difference*/) {}
  virtual void chatBoxViewTextDidChange(QLChatBoxView&, const std::string& /*text*/) {}
};

// The comment bar: a text input growing from one to five lines, the send button, and a
// counter of what is left of 140 characters that appears above the button once the text
// reaches the limit. The bar decides nothing about the text; its delegate does, and the
// bar clears itself only when the delegate has taken the text. Emoji are refused as they
// are typed. The keyboard's send key sends, and its line break never reaches the text:
// the text is either taken or kept as it was.
class QLChatBoxView : public ui::View, public growingtextview::GrowingTextViewDelegate {
 public:
  static constexpr int kCountLimit = 140;

  static std::shared_ptr<QLChatBoxView> initWithFrame(const gfx::Rect& frame);
  explicit QLChatBoxView(const gfx::Rect& frame);
  ~QLChatBoxView() override;

  std::shared_ptr<QLChatBoxViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<QLChatBoxViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // Made on first use.
  const std::shared_ptr<growingtextview::GrowingTextView>& inputTextView();
  const std::shared_ptr<ui::Button>& sendButton();
  const std::shared_ptr<ui::Label>& leftInputCountLabel();

  void didPressSendButton(ui::Control* sender);

  bool shouldChangeText(growingtextview::GrowingTextView&, gfx::TextRange range,
                        const std::string& replacement) override;
  void willChangeHeight(growingtextview::GrowingTextView&, double height) override;
  void didChange(growingtextview::GrowingTextView&) override;
  bool shouldReturn(growingtextview::GrowingTextView&) override { return true; }

  std::string className() const override { return "QLChatBoxView"; }

 private:
  void setUp();

  std::weak_ptr<QLChatBoxViewDelegate> delegate_;
  std::shared_ptr<growingtextview::GrowingTextView> inputTextView_;
  std::shared_ptr<ui::Button> sendButton_;
  std::shared_ptr<ui::Label> leftInputCountLabel_;
};
