/*
 * Keeps one std::any per image view in a function-local ViewAttachment; setting a value replaces
 * the stored one, and reading returns a copy, or an empty any when none was set.
 */
#include "core/util/ImageView+SimCategory.h"

#include "core/util/ViewAttachment.h"
#include "ui/ImageView.h"

namespace {
ViewAttachment<std::any>& imageViewInfos() {
  static ViewAttachment<std::any> infos;
  return infos;
}
}  // namespace

void setUserInfo(ui::ImageView& imageView, std::any userInfo) {
  imageViewInfos()[imageView] = std::move(userInfo);
}

std::any userInfo(const ui::ImageView& imageView) {
  auto* info = imageViewInfos().find(imageView);
  return info ? *info : std::any();
}
