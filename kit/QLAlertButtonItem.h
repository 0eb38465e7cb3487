#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ui/Button.h"

class QLAlertView;

// One button of the app alert box: white with a light grey border and rounded corners,
// light grey while pressed. Its type picks the box's colour and font for it.
class QLAlertButtonItem : public ui::Button {
 public:
  enum Type { kTypeDefault = 0, kTypeCustom = 1, kTypeCancel = 2 };
  using Action = std::function<void(QLAlertView& alertView, QLAlertButtonItem& button)>;

  static inline const gfx::Color kHighlightedBackground = gfx::Color::rgb(242, 242, 242);
  static inline const gfx::Color kBorderColor = gfx::Color::rgb(222, 222, 222);
  static constexpr double kCornerRadius = 5;

  explicit QLAlertButtonItem(const gfx::Rect& frame = {});

  // Also the title shown in the normal state.
  const std::string& title() const { return title_; }
  void setTitle(std::string t);
  int type() const { return type_; }
  void setType(int t) { type_ = t; }
  const Action& action() const { return action_; }
  void setAction(Action a) { action_ = std::move(a); }

  void setHighlighted(bool highlighted) override;
  std::string className() const override { return "QLAlertButtonItem"; }

 private:
  std::string title_;
  int type_ = kTypeDefault;
  Action action_;
};
