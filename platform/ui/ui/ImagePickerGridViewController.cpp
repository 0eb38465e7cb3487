/*
 * Builds the picker's grid screen. When its view loads, it turns each listed file, or the photo
 * folder's files when no list was given, into a button whose background is a centre-square
 * thumbnail, and it lays the buttons out in rows on each layout pass. A tap re-reads the full file
 * and hands it to the picker that holds the screen. Files that give no thumbnail get no button,
 * and a grid left with none shows a placeholder label instead.
 */
#include "ui/ImagePickerGridViewController.h"

#include <algorithm>
#include <cmath>

#include "gfx/Context.h"
#include "gfx/Image.h"
#include "ui/Button.h"
#include "ui/ImagePickerController.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/ScrollView.h"

namespace ui {
namespace {

// Thumbnails are drawn once at this many points a side, at scale 2: the grid then shows no
// full-size picture, however large the files.
constexpr double kThumbnailSide = 100;
constexpr double kThumbnailScale = 2;

// Decodes with a size bound, then draws the centre square scaled to fill 100 points. For example,
// 60 × 40 has the square {10, 0, 40, 40} and factor 2.5, so it is drawn at x −25, 150 × 100
// points, and the context's edges cut off the sides.
std::shared_ptr<gfx::Image> thumbnailOf(const std::filesystem::path& file) {
  // A camera's JPEG comes reduced to no less than the square: an eighth of its pixels or fewer.
  const double side = kThumbnailSide * kThumbnailScale;
  auto image = gfx::Image::decodeFile(file.string(), 1, {side, side});
  // A null result here, for an unreadable or empty picture, makes the caller skip the file.
  if (!image || image->pixelWidth() == 0 || image->pixelHeight() == 0) return nullptr;
  const gfx::Rect square = ImagePickerController::centreSquare(*image);
  const double factor = kThumbnailSide / square.size.width;
  gfx::Context context({kThumbnailSide, kThumbnailSide}, kThumbnailScale);
  context.drawImage(image, gfx::Rect{-square.origin.x * factor, -square.origin.y * factor,
                                     image->pixelWidth() * factor, image->pixelHeight() * factor});
  return std::move(context).takeImage();
}

}  // namespace

ImagePickerGridViewController::ImagePickerGridViewController(std::string title,
                                                           std::vector<std::filesystem::path> pictures)
    : title_(std::move(title)), pictures_(std::move(pictures)) {}

std::shared_ptr<ImagePickerController> ImagePickerGridViewController::picker() const {
  return std::dynamic_pointer_cast<ImagePickerController>(navigationController());
}

void ImagePickerGridViewController::viewDidLoad() {
  auto root = view();
  root->setBackgroundColor(gfx::Color::whiteColor());
  setTitle(title_);
  // Weak, so neither the cancel item nor the buttons' targets keep the screen alive through views
  // it owns.
  std::weak_ptr<ImagePickerGridViewController> weak =
      std::static_pointer_cast<ImagePickerGridViewController>(shared_from_this());
  navigationItem()->setRightBarButtonItem(ImagePickerController::cancelItem(weak));

  scrollView_ = std::make_shared<ScrollView>(root->bounds());
  scrollView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
  scrollView_->setAlwaysBounceVertical(true);
  root->addSubview(scrollView_);

  // No list means the photo folder, read at load time rather than at construction.
  if (!pictures_) pictures_ = ImagePickerController::photoFiles();
  for (const auto& file : *pictures_) {
    auto thumbnail = thumbnailOf(file);
    if (!thumbnail) continue;
    auto button = Button::make(ButtonType::Custom);
    button->setBackgroundImage(thumbnail);
    button->addTarget(
        [weak, file](Control&, const Event*) {
          auto self = weak.lock();
          auto picker = self ? self->picker() : nullptr;
          // The tap decodes the full file, not the thumbnail. Once the screen or its picker is
          // gone, the tap does nothing.
          if (picker) picker->pick(gfx::Image::decodeFile(file.string(), 1), file);
        },
        ControlEventTouchUpInside);
    scrollView_->addSubview(button);
    thumbnails_.push_back(button);
  }
  if (thumbnails_.empty()) {
    auto empty = std::make_shared<Label>(gfx::Rect{0, 0, root->bounds().size.width, 60});
    empty->setText("没有照片");
    empty->setTextColor(gfx::Color::rgb(144, 150, 158));
    empty->setTextAlignment(gfx::TextAlignment::Center);
    empty->setAutoresizingMask(AutoresizingFlexibleWidth);
    scrollView_->addSubview(empty);
  }
}

void ImagePickerGridViewController::viewDidLayoutSubviews() {
  // Layout can come before the view loads, when there is no scroll view yet.
  if (!scrollView_) return;
  const double width = scrollView_->bounds().size.width;
  const int columns = ImagePickerController::kColumns;
  const double gap = ImagePickerController::kSpacing;
  const double side = (width - (columns + 1) * gap) / columns;
  for (std::size_t i = 0; i < thumbnails_.size(); ++i) {
    const double column = static_cast<double>(i % columns);
    const double row = static_cast<double>(i / columns);
    thumbnails_[i]->setFrame({gap + column * (side + gap), gap + row * (side + gap), side, side});
  }
  // For five thumbnails at 375 points this gives 2 rows, so the content height is 2 + 2 × 93.25 =
  // 188.5.
  const double rows = std::ceil(static_cast<double>(thumbnails_.size()) / columns);
  scrollView_->setContentSize({width, gap + rows * (side + gap)});
}

}  // namespace ui
