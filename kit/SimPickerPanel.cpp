/*
 * Gives the wheels' row labels: a reused view is kept only if it is already a label; otherwise a
 * new centred label is made.
 */
#include "kit/SimPickerPanel.h"

#include "ui/Label.h"

std::shared_ptr<ui::Label> panelRowLabel(const std::shared_ptr<ui::View>& reusing) {
  if (auto label = std::dynamic_pointer_cast<ui::Label>(reusing)) return label;
  auto label = std::make_shared<ui::Label>();
  label->setTextAlignment(gfx::TextAlignment::Center);
  label->setFont(gfx::Font::systemFont(18));
  return label;
}
