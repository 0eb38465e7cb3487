#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/ViewController.h"

namespace ui {

class Button;
class ImagePickerController;
class ScrollView;

// A grid of pictures: a thumbnail of each, four a row with thin gaps, cut to a square from
// its middle; a tap picks the picture. "取消" cancels.
class ImagePickerGridViewController : public ViewController {
 public:
  // The photo folder's own pictures, titled "照片", read when the view loads.
  ImagePickerGridViewController() = default;
  // An album's.
  ImagePickerGridViewController(std::string title, std::vector<std::filesystem::path> pictures);

  // The picker that shows it (its navigation controller), or null.
  std::shared_ptr<ImagePickerController> picker() const;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  const std::vector<std::shared_ptr<Button>>& thumbnails() const { return thumbnails_; }

 private:
  std::string title_ = "照片";
  std::optional<std::vector<std::filesystem::path>> pictures_;
  std::shared_ptr<ScrollView> scrollView_;
  std::vector<std::shared_ptr<Button>> thumbnails_;
};

}  // namespace ui
