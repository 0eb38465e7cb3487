#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Color.h"
#include "gfx/TextAttributes.h"
#include "ui/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

class SimPopKit;

// The title colour of the primary (last) button of every card made from now on.
void SimAlertViewSetDefaultBtnTitleColor(gfx::Color color);

// The kit's alert card: title, message and a row of buttons on a white card, popped in the
// middle of the screen by scaling in. A button calls the control block (whose NO keeps the
// card) or else the dismiss block with its index, while the card still shows, and then
// closes the card. Taps outside the card do nothing. Once closing has begun the buttons do
// nothing, so a quick second tap cannot answer twice. A card made without buttons gets one
// "知道了" button, so it can always be closed.
class SimAlertView : public ui::View {
 public:
  static constexpr double kButtonHeight = 44;

  static std::shared_ptr<SimAlertView> initWithTitle(const std::string& title, const std::string& message,
                                                     const std::vector<std::string>& btns);
  static std::shared_ptr<SimAlertView> initWithTitle(const std::string& title, const std::string& message,
                                                     const std::vector<std::string>& btns,
                                                     std::function<void(int index)> dismissBlock);
  static std::shared_ptr<SimAlertView> initWithTitleControlDismissBlock(
      const std::string& title, const std::string& message, const std::vector<std::string>& btns,
      std::function<bool(int index)> controlDismissBlock);
  SimAlertView();
  ~SimAlertView() override;

  // Either may be absent (no text given).
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ui::Label>& messageLabel() const { return messageLabel_; }
  const std::vector<std::shared_ptr<ui::Button>>& buttons() const { return buttons_; }
  void setDimissBlock(std::function<void(int index)> block) { dismissBlock_ = std::move(block); }
  void setControlDismissBlock(std::function<bool(int index)> block) { controlDismissBlock_ = std::move(block); }
  void setMsgTextAlignment(gfx::TextAlignment alignment);
  // The pop-up container while shown.
  std::shared_ptr<SimPopKit> popKit() const { return popKit_.lock(); }

  // Nothing while already shown.
  void show();
  void dismissAlertView();
  void didClickOnBtn(int index);

  std::string className() const override { return "SimAlertView"; }

 private:
  void build(const std::string& title, const std::string& message, std::vector<std::string> btns);

  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Label> messageLabel_;
  std::vector<std::shared_ptr<ui::Button>> buttons_;
  std::function<void(int)> dismissBlock_;
  std::function<bool(int)> controlDismissBlock_;
  // Held by its window while shown; the kit holds the card, so a strong reference back
  // would keep both alive once the window is gone.
  std::weak_ptr<SimPopKit> popKit_;
};
