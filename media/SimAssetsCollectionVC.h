#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fnd/NotificationCenter.h"
#include "ui/CollectionView.h"
#include "ui/ViewController.h"

namespace photolibrary {
class Asset;
class AssetGroup;
}  // namespace photolibrary
namespace ui {
class Button;
class CollectionViewFlowLayout;
class Toolbar;
}  // namespace ui
class SimMulImagePickerVC;

// The assets of one album as a grid of square thumbnails, each with a check mark that
// selects or deselects its asset in the owning picker's selection; a toolbar offers a look
// at the selection ("预览") and the finish button, which counts it ("完成(n)"). The grid
// reads the picker's settings and calls the picker's delegate; it follows library changes
// to its own album.
class SimAssetsCollectionVC : public ui::ViewController,
                              public ui::CollectionViewDataSource,
                              public ui::CollectionViewDelegate {
 public:
  static constexpr const char* kCellIdentifier = "AssetCell";
  static constexpr double kSpacing = 2;
  static constexpr double kToolbarHeight = 44;

  SimAssetsCollectionVC();
  ~SimAssetsCollectionVC() override;

  std::shared_ptr<SimMulImagePickerVC> imagePicker() const { return imagePicker_.lock(); }
  void setImagePicker(std::weak_ptr<SimMulImagePickerVC> picker) { imagePicker_ = std::move(picker); }
  const std::shared_ptr<photolibrary::AssetGroup>& assetsGroup() const { return assetsGroup_; }
  // Reads the album's assets at once.
  void setAssetsGroup(std::shared_ptr<photolibrary::AssetGroup> group);
  const std::vector<std::shared_ptr<photolibrary::Asset>>& assets() const { return assets_; }
  std::size_t numberOfAssets() const { return assets_.size(); }
  bool disableScrollToBottom() const { return disableScrollToBottom_; }

  const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
  const std::shared_ptr<ui::Toolbar>& toolbar() const { return toolbar_; }
  const std::shared_ptr<ui::Button>& previewButton() const { return previewButton_; }
  const std::shared_ptr<ui::Button>& finishButton() const { return finishButton_; }

  void updateAssets();
  void updateSelectionInfo();
  bool isAssetSelected(const photolibrary::Asset& asset) const;
  // Whether the change was made.
  bool changeSelectStatusForAsset(const std::shared_ptr<photolibrary::Asset>& asset, bool selected);
  bool shouldSelectAsset(const photolibrary::Asset& asset);
  void selectAsset(const std::shared_ptr<photolibrary::Asset>& asset);
  void deselectItemAsset(const photolibrary::Asset& asset);
  bool isAutoDeselectEnabled() const;
  bool isMaximumSelectionLimitReached() const;
  bool isMinimumSelectionLimitFulfilled() const;
  // Pushes the browser in select mode over the assets, at the index.
  void showPhotoBrowserWithContents(const std::vector<std::shared_ptr<photolibrary::Asset>>& assets, std::size_t index);
  void previewSelected();
  void doFinish();
  void doCancel();
  void selectCheckBtn(ui::Button& button);
  // "mm:ss" of a video's length, whole seconds rounded up.
  static std::string durationText(double seconds);

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  std::size_t numberOfItems(ui::CollectionView& collectionView, std::size_t section) override;
  std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& collectionView, ui::IndexPath indexPath) override;
  std::optional<gfx::Size> sizeForItem(ui::CollectionView& collectionView, ui::CollectionViewLayout& layout,
                                       ui::IndexPath indexPath) override;
  void didSelectItem(ui::CollectionView& collectionView, ui::IndexPath indexPath) override;

 private:
  void setUpToolbar();
  void observeLibrary();
  void assetsLibraryChanged(const std::vector<std::string>& updatedGroupURLs);
  void scrollToLastItem();

  std::weak_ptr<SimMulImagePickerVC> imagePicker_;
  std::shared_ptr<photolibrary::AssetGroup> assetsGroup_;
  std::vector<std::shared_ptr<photolibrary::Asset>> assets_;
  bool disableScrollToBottom_ = false;
  std::shared_ptr<ui::CollectionViewFlowLayout> layout_;
  std::shared_ptr<ui::CollectionView> collectionView_;
  std::shared_ptr<ui::Toolbar> toolbar_;
  std::shared_ptr<ui::Button> previewButton_;
  std::shared_ptr<ui::Button> finishButton_;
  fnd::ObserverToken libraryObserver_;
};
