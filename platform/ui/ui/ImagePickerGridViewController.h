#pragma once
#include <memory>
#include <vector>

#include "ui/ViewController.h"

namespace ui {

class Button;
class ImagePickerController;
class ScrollView;

// The photo library's screen: a thumbnail of each picture of the photo folder, four a row
// with thin gaps, cut to a square from its middle; a tap picks the picture. "取消" cancels.
class ImagePickerGridViewController : public ViewController {
 public:
  // The picker that shows it (its navigation controller), or null.
  std::shared_ptr<ImagePickerController> picker() const;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  const std::vector<std::shared_ptr<Button>>& thumbnails() const { return thumbnails_; }

 private:
  std::shared_ptr<ScrollView> scrollView_;
  std::vector<std::shared_ptr<Button>> thumbnails_;
};

}  // namespace ui
