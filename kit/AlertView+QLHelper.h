#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class AlertView;
}  // namespace ui

// A system alert that answers through blocks instead of a delegate: the cancel button runs
// `canceled`, any other button runs `dismissed` with its index (the cancel button, when
// there is one, being 0). The blocks live as long as the alert. No title shows as "".
std::shared_ptr<ui::AlertView> showAlertViewWithTitle(const std::optional<std::string>& title,
                                                      const std::string& message,
                                                      const std::optional<std::string>& cancelButtonTitle,
                                                      const std::vector<std::string>& otherButtonTitles,
                                                      std::function<void(int buttonIndex)> dismissed,
                                                      std::function<void()> canceled);
// The message alone with one "知道了" button and no blocks.
std::shared_ptr<ui::AlertView> showAlertViewWithMessage(const std::string& message);

std::function<void()> cancelBlock(const ui::AlertView& alert);
void setCancelBlock(ui::AlertView& alert, std::function<void()> block);
std::function<void(int buttonIndex)> dismissBlock(const ui::AlertView& alert);
void setDismissBlock(ui::AlertView& alert, std::function<void(int buttonIndex)> block);
