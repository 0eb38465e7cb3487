#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/View.h"

namespace ui {

class ActionSheet;
class Button;
class Window;

// Held weakly; every method is optional.
class ActionSheetDelegate {
 public:
  virtual ~ActionSheetDelegate() = default;
  virtual void clickedButtonAtIndex(ActionSheet&, int /*index*/) {}
  virtual void willDismissWithButtonIndex(ActionSheet&, int /*index*/) {}
  virtual void didDismissWithButtonIndex(ActionSheet&, int /*index*/) {}
};

// The system action sheet: a stack of buttons along the bottom over a dim backdrop, in a
// window of its own at the alert level. The destructive title becomes button 0, the
// others follow and the cancel title comes last, shown apart below the rest. A tap on the
// backdrop counts as the cancel button when there is one. Dismissal as AlertView's.
class ActionSheet : public View {
 public:
  static constexpr double kButtonHeight = 57;
  static constexpr double kMargin = 10;
  static constexpr double kFadeDuration = 0.2;

  ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
              std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle,
              std::vector<std::string> otherButtonTitles = {});

  const std::string& title() const { return title_; }
  std::shared_ptr<ActionSheetDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<ActionSheetDelegate> d) { delegate_ = std::move(d); }

  // Added buttons go before the cancel button.
  int addButtonWithTitle(const std::string& title);
  int numberOfButtons() const { return static_cast<int>(titles_.size()); }
  std::string buttonTitleAtIndex(int index) const;
  int cancelButtonIndex() const { return cancelIndex_; }
  int destructiveButtonIndex() const { return destructiveIndex_; }

  // The sheet covers the screen whatever view it is shown in.
  void showInView(const View* view);
  void dismissWithClickedButtonIndex(int index, bool animated);
  bool isVisible() const { return visible_; }
  std::shared_ptr<Button> buttonAtIndex(int index) const;

  void touchesEnded(const TouchList& touches, const Event& event) override;
  std::string className() const override { return "ActionSheet"; }

 private:
  void build();
  void buttonTapped(int index);

  std::string title_;
  std::weak_ptr<ActionSheetDelegate> delegate_;
  std::vector<std::string> titles_;
  int cancelIndex_ = -1;
  int destructiveIndex_ = -1;
  bool visible_ = false;
  std::shared_ptr<ActionSheet> keepAlive_;
  std::shared_ptr<Window> window_;
  std::vector<std::shared_ptr<Button>> buttons_;
  std::vector<std::shared_ptr<View>> parts_;
};

}  // namespace ui
