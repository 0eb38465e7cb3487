#pragma once
#include <any>

namespace ui {
class ImageView;
}  // namespace ui

// A value attached to an image view, in a slot of its own (not the view's userInfo).
void setUserInfo(ui::ImageView& imageView, std::any userInfo);
std::any userInfo(const ui::ImageView& imageView);
