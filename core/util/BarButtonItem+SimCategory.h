#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class BarButtonItem;
class Button;
class ViewController;
}  // namespace ui

// The kit's standard pictures and text of bar items.
inline constexpr const char* kSimBackIcon = "simBackIcon";
inline constexpr const char* kSimBackIconPress = "simBackIcon_press";
inline constexpr const char* kSimCloseIcon = "simCloseIcon";
inline constexpr const char* kSimCancelText = "取消";

// Bar items whose tap runs `action`. Actions that need a screen capture it weakly, so an
// item never keeps its screen alive.

// A plain button with a white title (light grey while pressed or disabled) in system 16,
// sized to fit.
std::shared_ptr<ui::Button> itemBtnWithText(const std::string& text, std::function<void()> action);
// An item whose custom view is itemBtnWithText's button.
std::shared_ptr<ui::BarButtonItem> itemWithText(const std::string& text, std::function<void()> action);
// itemWithText for the app's white bars, where a white title cannot be seen: black like the
// bar's title (pressed and disabled, the kit's grey).
std::shared_ptr<ui::BarButtonItem> itemWithTextOnWhiteBar(const std::string& text, std::function<void()> action);
// From system 7 on, an item showing the first picture as drawn, tinted white; before it, a
// custom view of btnWithImageNames at least 25 pt wide.
std::shared_ptr<ui::BarButtonItem> itemWithIcons(const std::vector<std::string>& names,
                                                 std::function<void()> action);
// Pops `target`'s navigation stack. Without a text the back icons; with one, a SimButton of
// icon and text, at most 80 pt wide with the text cut at its end.
std::shared_ptr<ui::BarButtonItem> backBarBtnItem(const std::shared_ptr<ui::ViewController>& target,
                                                  const std::string& text = "");
// Dismisses `target`: the close icon, or the text "取消".
std::shared_ptr<ui::BarButtonItem> closeBarBtnItem(const std::shared_ptr<ui::ViewController>& target);
std::shared_ptr<ui::BarButtonItem> cancelBarBtnItem(const std::shared_ptr<ui::ViewController>& target);

// Enables or disables the item's custom view when it is a control; otherwise nothing.
void setBtnEnabled(ui::BarButtonItem& item, bool enabled);
