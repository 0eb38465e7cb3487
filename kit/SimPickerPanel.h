#pragma once
#include <memory>

#include "ui/PickerView.h"

namespace ui {
class Label;
}  // namespace ui

// What the kit's two picker panels share: the wheel under their 44-pt toolbar and the
// labels of its rows.

// Adds a full-width wheel of kPanelWheelHeight under the toolbar, its selection band
// marked, served by `owner`, and makes the panel end at the wheel's bottom.
template <class Owner>
std::shared_ptr<ui::PickerView> addPanelWheel(Owner& owner, double toolbarHeight);

inline constexpr double kPanelWheelHeight = 216;

// The reused row label, or a new one centred in the system font of 18.
std::shared_ptr<ui::Label> panelRowLabel(const std::shared_ptr<ui::View>& reusing);

template <class Owner>
std::shared_ptr<ui::PickerView> addPanelWheel(Owner& owner, double toolbarHeight) {
  gfx::Rect f = owner.frame();
  auto wheel = std::make_shared<ui::PickerView>(gfx::Rect{0, toolbarHeight, f.size.width, kPanelWheelHeight});
  wheel->setShowsSelectionIndicator(true);
  wheel->setBackgroundColor(gfx::Color::clear());
  owner.addSubview(wheel);
  auto self = owner.template sharedAs<Owner>();
  wheel->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(self));
  wheel->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(self));
  owner.setFrame({f.origin.x, f.origin.y, f.size.width, wheel->frame().maxY()});
  return wheel;
}
