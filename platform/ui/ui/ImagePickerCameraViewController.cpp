/*
 * Builds the camera screen: a black root view, the cancel item and a round, white, 66-point
 * shutter button. The shutter asks the picker to pick whatever takePicture returns, with an empty
 * file path. pick ignores a null picture, so with no camera installed the tap does nothing. Layout
 * centres the shutter 20 points above the bottom edge.
 */
#include "ui/ImagePickerCameraViewController.h"

#include "ui/Button.h"
#include "ui/ImagePickerController.h"
#include "ui/Layer.h"
#include "ui/NavigationItem.h"

namespace ui {

std::shared_ptr<ImagePickerController> ImagePickerCameraViewController::picker() const {
  return std::dynamic_pointer_cast<ImagePickerController>(navigationController());
}

void ImagePickerCameraViewController::viewDidLoad() {
  auto root = view();
  root->setBackgroundColor(gfx::Color::black());
  setTitle("拍照");
  std::weak_ptr<ImagePickerCameraViewController> weak =
      std::static_pointer_cast<ImagePickerCameraViewController>(shared_from_this());
  navigationItem()->setRightBarButtonItem(ImagePickerController::cancelItem(weak));

  shutter_ = Button::make(ButtonType::Custom, {0, 0, 66, 66});
  shutter_->setBackgroundColor(gfx::Color::whiteColor());
  // Half of the 66-point side turns the square into a circle.
  shutter_->layer()->setCornerRadius(33);
  shutter_->setTitle("拍照");
  shutter_->setTitleColor(gfx::Color::black());
  shutter_->addTarget(
      [weak](Control&, const Event*) {
        auto self = weak.lock();
        auto picker = self ? self->picker() : nullptr;
        if (picker) picker->pick(ImagePickerController::takePicture(), {});
      },
      ControlEventTouchUpInside);
  root->addSubview(shutter_);
}

void ImagePickerCameraViewController::viewDidLayoutSubviews() {
  const gfx::Size size = view()->bounds().size;
  // For a 320 by 480 view this gives x = 127 and y = 394.
  shutter_->setFrame({(size.width - 66) / 2, size.height - 20 - 66, 66, 66});
}

}  // namespace ui
