#pragma once
#include <memory>

#include "ui/ViewController.h"

namespace ui {

class Button;
class ImagePickerController;

// The camera's screen: a black viewfinder with the shutter "拍照" at the bottom; the shutter
// takes the test camera's picture and picks it. "取消" cancels.
class ImagePickerCameraViewController : public ViewController {
 public:
  // The picker that shows it (its navigation controller), or null.
  std::shared_ptr<ImagePickerController> picker() const;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  const std::shared_ptr<Button>& shutter() const { return shutter_; }

 private:
  std::shared_ptr<Button> shutter_;
};

}  // namespace ui
