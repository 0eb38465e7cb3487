#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fnd/Error.h"
#include "gfx/Geometry.h"
#include "ui/CollectionView.h"
#include "ui/ViewController.h"

class QLImageBrowserModel;
class QLImageBrowserViewCell;
class QLPageControl;
namespace gfx {
class Image;
}  // namespace gfx
namespace ui {
class Button;
class ImageView;
}  // namespace ui

// Pictures full screen over the screen that opens it: the first page zooms out of the
// tapped thumbnail when its large picture is cached, otherwise the picture downloads under
// a progress overlay at the thumbnail's size and then grows to fit. Pages scroll sideways
// with a black gap between pictures; a double tap zooms, a single tap zooms the picture
// back into its thumbnail and closes the browser. The shown picture can be saved to the
// photo album.
//
// A page's target frame is the screen-filling aspect fit of its large picture once that is
// there; before, the thumbnail's picture gives it. A download that finishes after leaving
// has started moves nothing. A thumbnail gone from its window when leaving fades the
// picture out instead of flying to nowhere.
class QLImageBrowserViewController : public ui::ViewController,
                                     public ui::CollectionViewDataSource,
                                     public ui::CollectionViewDelegate {
 public:
  using SaveResultBlock = std::function<void(const fnd::OptionalError& error)>;

  static constexpr double kPageGap = 50;
  static constexpr double kZoomDuration = 0.5;
  static constexpr long long kEventSavePicture = 9;

  QLImageBrowserViewController(std::vector<std::shared_ptr<QLImageBrowserModel>> items, long currentIndex);

  // The process's answer to a finished save (the save messages install it).
  static void setSaveResultBlock(SaveResultBlock block);

  // The aspect fit of a picture of `imageSize` on the main screen; zero without a picture.
  static gfx::Rect getBigImageRectWithNailImage(gfx::Size imageSize);

  const std::vector<std::shared_ptr<QLImageBrowserModel>>& browserItemsArray() const { return browserItemsArray_; }
  void setBrowserItemsArray(std::vector<std::shared_ptr<QLImageBrowserModel>> items);
  void refreshBrowserContentWithItemArray(std::vector<std::shared_ptr<QLImageBrowserModel>> items);
  long currentIndex() const { return currentIndex_; }
  const std::vector<gfx::Rect>& bigRectArray() const { return bigRectArray_; }
  bool saveEnable() const { return saveEnable_; }
  void setSaveEnable(bool enable) { saveEnable_ = enable; }
  void setShowPageControl(bool show);
  void setAppointedImageView(std::weak_ptr<ui::ImageView> view) { appointedImageView_ = std::move(view); }
  void setWillExitBrowserModeBlock(std::function<void(long index)> block) { willExitBrowserModeBlock_ = std::move(block); }
  void setDidExitBrowserModeBlock(std::function<void()> block) { didExitBrowserModeBlock_ = std::move(block); }

  void showBrowserInCurrentViewController(const std::shared_ptr<ui::ViewController>& viewController);

  void viewDidLoad() override;
  bool prefersStatusBarHidden() const override { return false; }

  const std::shared_ptr<ui::View>& backgroundView();
  const std::shared_ptr<ui::CollectionView>& collectionView();
  const std::shared_ptr<QLPageControl>& pageControl();
  const std::shared_ptr<ui::Button>& saveButton();
  const std::shared_ptr<ui::View>& snapshotView() const { return snapshotView_; }

  // Pages.
  std::size_t numberOfItems(ui::CollectionView&, std::size_t section) override;
  std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& collectionView,
                                                      ui::IndexPath indexPath) override;
  std::optional<gfx::Size> sizeForItem(ui::CollectionView&, ui::CollectionViewLayout&, ui::IndexPath) override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;

  void didClickCell(QLImageBrowserViewCell& cell);
  void didClickSaveButton();

 private:
  gfx::Rect getFrameInCurrentView(const ui::View& view) const;
  std::shared_ptr<ui::ImageView> thumbnailOf(const QLImageBrowserModel& item) const;
  void showBigImage(QLImageBrowserViewCell& cell, const QLImageBrowserModel& item, std::size_t index);
  void loadBigImageWithBrowseItem(QLImageBrowserViewCell& cell, const QLImageBrowserModel& item, std::size_t index);
  void downloadNearImageForIndex(std::size_t index);
  std::shared_ptr<QLImageBrowserViewCell> visibleCellAt(std::size_t index) const;
  void finishExit(const std::shared_ptr<ui::ImageView>& thumbnail);

  std::vector<std::shared_ptr<QLImageBrowserModel>> browserItemsArray_;
  long currentIndex_ = 0;
  std::vector<gfx::Rect> bigRectArray_;
  bool saveEnable_ = false;
  bool needScaleAnimation_ = false;
  bool showPageControl_ = true;
  std::weak_ptr<ui::ImageView> appointedImageView_;
  std::function<void(long index)> willExitBrowserModeBlock_;
  std::function<void()> didExitBrowserModeBlock_;
  std::weak_ptr<ui::ViewController> currentViewController_;
  std::shared_ptr<ui::View> backgroundView_;
  std::shared_ptr<ui::CollectionView> collectionView_;
  std::shared_ptr<ui::View> snapshotView_;
  std::shared_ptr<QLPageControl> pageControl_;
  std::shared_ptr<ui::Button> saveButton_;
};
