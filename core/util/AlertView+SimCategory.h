#pragma once
#include <functional>

namespace ui {
class AlertView;
}  // namespace ui

// A block run once with the index of the pressed button. Setting it makes one shared
// handler the alert's delegate (replacing any other); the block is dropped before it runs,
// so a second answer from the same alert finds none.
void setDidmissBlock(ui::AlertView& alert, std::function<void(int buttonIndex)> block);
std::function<void(int buttonIndex)> didmissBlock(const ui::AlertView& alert);
