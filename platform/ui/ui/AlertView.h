#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/View.h"

namespace ui {

class AlertView;
class Button;
class Label;
class Window;

// Held weakly; every method is optional.
class AlertViewDelegate {
 public:
  virtual ~AlertViewDelegate() = default;
  virtual void clickedButtonAtIndex(AlertView&, int /*index*/) {}
  virtual void willDismissWithButtonIndex(AlertView&, int /*index*/) {}
  virtual void didDismissWithButtonIndex(AlertView&, int /*index*/) {}
};

// The system alert: a card with a title, a message and buttons, centred over a dim
// backdrop in a window of its own at the alert level, so it renders and takes taps.
// The cancel title becomes button 0 and the others follow; two buttons sit side by side
// (cancel on the left), more are stacked (cancel last). A tap tells the delegate
// clickedButtonAtIndex, then willDismiss; the alert fades out over kFadeDuration on the
// clock and then didDismiss. A shown alert keeps itself alive until dismissed.
class AlertView : public View {
 public:
  static constexpr double kCardWidth = 270;
  static constexpr double kButtonHeight = 44;
  static constexpr double kFadeDuration = 0.2;

  AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
            std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles = {});

  const std::string& title() const { return title_; }
  void setTitle(std::string t) { title_ = std::move(t); }
  const std::string& message() const { return message_; }
  void setMessage(std::string m) { message_ = std::move(m); }
  std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<AlertViewDelegate> d) { delegate_ = std::move(d); }

  int addButtonWithTitle(const std::string& title);
  int numberOfButtons() const { return static_cast<int>(buttonTitles_.size()); }
  std::string buttonTitleAtIndex(int index) const;
  // -1: none.
  int cancelButtonIndex() const { return cancelIndex_; }
  void setCancelButtonIndex(int i) { cancelIndex_ = i; }

  void show();
  void dismissWithClickedButtonIndex(int index, bool animated);
  bool isVisible() const { return visible_; }
  // The alerts on screen now, oldest first.
  static std::vector<std::shared_ptr<AlertView>> visibleAlerts();
  // Takes every alert on screen away at once, telling no delegate: no button was pressed.
  // For an app that must clear its screen at once.
  static void dismissAll();

  // The buttons while shown, by index.
  std::shared_ptr<Button> buttonAtIndex(int index) const;
  const std::shared_ptr<View>& card() const { return card_; }

  std::string className() const override { return "AlertView"; }

 private:
  void build();
  void buttonTapped(int index);

  std::string title_;
  std::string message_;
  std::weak_ptr<AlertViewDelegate> delegate_;
  std::vector<std::string> buttonTitles_;
  int cancelIndex_ = -1;
  bool visible_ = false;
  std::shared_ptr<Window> window_;
  std::weak_ptr<Window> previousKeyWindow_;
  std::shared_ptr<View> card_;
  std::vector<std::shared_ptr<Button>> buttons_;
};

}  // namespace ui
