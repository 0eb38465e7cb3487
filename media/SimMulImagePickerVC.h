#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fnd/NotificationCenter.h"
#include "ui/ViewController.h"

namespace photolibrary {
class Asset;
class AssetGroup;
class PhotoLibrary;
}  // namespace photolibrary
namespace ui {
class NavigationController;
}  // namespace ui
class SimAlbumsListVC;
class SimMulImagePickerDelegate;

// A picker of photos from the device's library: a container holding a navigation stack of
// its own, the album list at its root and the grid of one album above it. Once it has
// read the albums it opens the grid of the first one (the saved photos with the default
// kinds), so the user starts in the grid. The selection belongs to the picker, so it
// survives moving between albums. The picker never presents or dismisses itself: its
// owner does both, hearing the result through the delegate. Main thread only.
class SimMulImagePickerVC : public ui::ViewController {
 public:
  // Starts reading the albums; controllers take their children only once owned, so
  // pickers are made here.
  static std::shared_ptr<SimMulImagePickerVC> make();
  SimMulImagePickerVC();
  ~SimMulImagePickerVC() override;

  // YES while the device offers the photo library as a source of pictures.
  static bool isAccessible();

  std::shared_ptr<SimMulImagePickerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<SimMulImagePickerDelegate> delegate) { delegate_ = std::move(delegate); }
  // Kept for as long as the picker lives: an owner with nothing else to keep it (a kit
  // that made the picker for one pick) lives while its picker is up and goes with it.
  void setOwner(std::shared_ptr<void> owner) { owner_ = std::move(owner); }
  // The library's kinds of album (GroupType bits), in display order.
  const std::vector<unsigned>& groupTypes() const { return groupTypes_; }
  void setGroupTypes(std::vector<unsigned> types) { groupTypes_ = std::move(types); }
  // 0 all assets, 1 photos, 2 videos; any other value filters nothing.
  std::size_t filterType() const { return filterType_; }
  void setFilterType(std::size_t type) { filterType_ = type; }
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
  std::size_t minimumNumberOfSelection() const { return minimumNumberOfSelection_; }
  void setMinimumNumberOfSelection(std::size_t n) { minimumNumberOfSelection_ = n; }
  // 0: no upper bound.
  std::size_t maximumNumberOfSelection() const { return maximumNumberOfSelection_; }
  void setMaximumNumberOfSelection(std::size_t n) { maximumNumberOfSelection_ = n; }
  const std::string& prompt() const { return prompt_; }
  void setPrompt(std::string prompt) { prompt_ = std::move(prompt); }
  std::size_t numberOfColumnsInPortrait() const { return numberOfColumnsInPortrait_; }
  void setNumberOfColumnsInPortrait(std::size_t n) { numberOfColumnsInPortrait_ = n; }
  std::size_t numberOfColumnsInLandscape() const { return numberOfColumnsInLandscape_; }
  void setNumberOfColumnsInLandscape(std::size_t n) { numberOfColumnsInLandscape_ = n; }

  // In the order the assets were selected; the grids change it in place.
  std::vector<std::shared_ptr<photolibrary::Asset>>& selectedAssets() { return selectedAssets_; }
  const std::vector<std::shared_ptr<photolibrary::AssetGroup>>& assetsGroups() const { return assetsGroups_; }
  const std::shared_ptr<photolibrary::PhotoLibrary>& assetsLibrary() const { return assetsLibrary_; }
  const std::shared_ptr<SimAlbumsListVC>& albumsViewController() const { return albumsViewController_; }
  const std::shared_ptr<ui::NavigationController>& innerNavigationController() const { return navigation_; }

  // Fetches the albums of groupTypes, orders them by it, keeps them, then calls `completion`.
  void updateAssetsGroupsWithCompletion(std::function<void()> completion);
  // Calls `completion` once with every album of the types, unless an enumeration fails.
  void fetchAssetsGroupsWithTypes(const std::vector<unsigned>& types,
                                  std::function<void(std::vector<std::shared_ptr<photolibrary::AssetGroup>>)> completion);
  void assetsLibraryChanged();

  void viewDidLoad() override;

 private:
  void setUp();
  void showFirstGrid();

  std::weak_ptr<SimMulImagePickerDelegate> delegate_;
  std::shared_ptr<void> owner_;
  std::vector<unsigned> groupTypes_;
  std::size_t filterType_ = 0;
  bool allowsMultipleSelection_ = false;
  std::size_t minimumNumberOfSelection_ = 1;
  std::size_t maximumNumberOfSelection_ = 0;
  std::string prompt_;
  std::size_t numberOfColumnsInPortrait_ = 4;
  std::size_t numberOfColumnsInLandscape_ = 7;
  std::vector<std::shared_ptr<photolibrary::Asset>> selectedAssets_;
  std::vector<std::shared_ptr<photolibrary::AssetGroup>> assetsGroups_;
  std::shared_ptr<photolibrary::PhotoLibrary> assetsLibrary_;
  std::shared_ptr<SimAlbumsListVC> albumsViewController_;
  std::shared_ptr<ui::NavigationController> navigation_;
  fnd::ObserverToken libraryObserver_;
};
