/*
 * Builds the multi-image picker as a container around its own navigation stack, with the album
 * list at the root. After setUp, the picker reads the library's albums asynchronously, one
 * enumeration per requested kind, and sorts them by the order of groupTypes_. It keeps them in
 * assetsGroups_ and then pushes the grid of the first album. Change notifications from the library
 * are moved to the main queue and start the same fetch again, which ends by reloading the album
 * list. Callbacks hold the picker weakly, so a fetch that ends after the picker is gone does
 * nothing.
 */
#include "media/SimMulImagePickerVC.h"

#include <map>

#include "fnd/RunLoop.h"
#include "fnd/Error.h"
#include "fnd/Log.h"
#include "fnd/WeakCall.h"
#include "core/util/Image+SimCategory.h"
#include "gfx/Color.h"
#include "gfx/TextAttributes.h"
#include "media/SimAlbumsListVC.h"
#include "media/SimAssetsCollectionVC.h"
#include "photolibrary/AssetGroup.h"
#include "photolibrary/PhotoLibrary.h"
#include "photolibrary/PhotoLibraryScan.h"
#include "ui/ImagePickerController.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/View.h"

namespace {
// Any value but photos or videos lets every asset through.
photolibrary::AssetFilter pickerAssetFilter(std::size_t filterType) {
  // Maps the picker's filter setting to a library filter: 1 gives photos, 2 gives videos, and 0 or
  // any other value gives all assets.
  switch (filterType) {
    case 1: return photolibrary::AssetFilter::Photos;
    case 2: return photolibrary::AssetFilter::Videos;
    default: return photolibrary::AssetFilter::All;
  }
}
}  // namespace

// setUp calls shared_from_this, which cannot run inside the constructor, so the two steps happen
// here.
std::shared_ptr<SimMulImagePickerVC> SimMulImagePickerVC::make() {
  auto picker = std::make_shared<SimMulImagePickerVC>();
  picker->setUp();
  return picker;
}

SimMulImagePickerVC::SimMulImagePickerVC()
    : groupTypes_{photolibrary::kGroupSavedPhotos, photolibrary::kGroupAlbum},
      assetsLibrary_(photolibrary::PhotoLibrary::make()) {}

SimMulImagePickerVC::~SimMulImagePickerVC() = default;

bool SimMulImagePickerVC::isAccessible() {
  return ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::PhotoLibrary);
}

void SimMulImagePickerVC::setUp() {
  // The library reports changes from its own thread; state is touched on the main queue only.
  libraryObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
      photolibrary::PhotoLibrary::kChangedNotification, assetsLibrary_.get(),
      [weak = weak_from_this()](const fnd::Notification&) {
        fnd::mainQueue().async([weak] {
          if (auto self = std::static_pointer_cast<SimMulImagePickerVC>(weak.lock())) self->assetsLibraryChanged();
        });
      });
  albumsViewController_ = std::make_shared<SimAlbumsListVC>();
  albumsViewController_->setImagePicker(std::static_pointer_cast<SimMulImagePickerVC>(shared_from_this()));
  navigation_ = std::make_shared<ui::NavigationController>(albumsViewController_);
  addChildViewController(navigation_);
  // The first fetch starts at once, with the kinds as they stand now. The kinds may still be
  // changed before it ends, because they are sorted only when it completes.
  updateAssetsGroupsWithCompletion(fnd::weakCall(*this, &SimMulImagePickerVC::showFirstGrid));
}

void SimMulImagePickerVC::viewDidLoad() {
  // The kit's bar items are white text; the app's own bars are white, so the picker's bar
  // takes the photo browser's dark look, which the browser pushed on this stack keeps too.
  const auto& bar = navigation_->navigationBar();
  // Every style change goes to the inner navigation bar, the one actually on screen; the container
  // has no bar of its own.
  bar->setBarStyle(ui::BarStyle::Black);
  bar->setTintColor(gfx::Color::whiteColor());
  bar->setBackgroundImage(imageWithColor(gfx::Color::rgb(55, 55, 55)));
  gfx::TextAttributes title;
  title.color = gfx::Color::whiteColor();
  bar->setTitleTextAttributes(title);
  // The child's view fills the container and resizes with it.
  navigation_->view()->setFrame(view()->bounds());
  navigation_->view()->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  view()->addSubview(navigation_->view());
  // Follows the child-controller order: addChildViewController in setUp, then adding the view,
  // then this call.
  navigation_->didMoveToParentViewController(this);
}

void SimMulImagePickerVC::showFirstGrid() {
  // With no kinds asked for, or no album found, there is no grid to open: the list stays.
  if (groupTypes_.empty() || assetsGroups_.empty()) return;
  // Refreshes the list with the new albums before the grid covers it, so going back shows them.
  albumsViewController_->reloadAlbums();
  auto grid = std::make_shared<SimAssetsCollectionVC>();
  grid->setImagePicker(std::static_pointer_cast<SimMulImagePickerVC>(shared_from_this()));
  grid->setAssetsGroup(assetsGroups_.front());
  // Pushed without animation, so the picker appears already showing the grid.
  navigation_->pushViewController(grid, false);
}

void SimMulImagePickerVC::updateAssetsGroupsWithCompletion(std::function<void()> completion) {
  fetchAssetsGroupsWithTypes(
      groupTypes_, [weak = weak_from_this(), completion = std::move(completion)](
                       std::vector<std::shared_ptr<photolibrary::AssetGroup>> groups) {
        auto self = std::static_pointer_cast<SimMulImagePickerVC>(weak.lock());
        if (!self) return;
        // Albums are grouped by kind, and within each kind they keep the order the enumeration
        // delivered them in.
        std::map<unsigned, std::vector<std::shared_ptr<photolibrary::AssetGroup>>> byType;
        for (auto& group : groups) byType[group->type()].push_back(group);
        std::vector<std::shared_ptr<photolibrary::AssetGroup>> ordered;
        // The kinds are read at completion time. A kind removed since the fetch began is dropped,
        // so albums of kinds no longer listed never reach assetsGroups_.
        for (unsigned type : self->groupTypes_) {
          auto found = byType.find(type);
          if (found == byType.end()) continue;
          ordered.insert(ordered.end(), found->second.begin(), found->second.end());
          byType.erase(found);  // a kind listed twice shows its albums once
        }
        self->assetsGroups_ = std::move(ordered);
        // The picker keeps the sorted albums before `completion` runs, so the completion already
        // sees them.
        if (completion) completion();
      });
}

void SimMulImagePickerVC::fetchAssetsGroupsWithTypes(
    const std::vector<unsigned>& types,
    std::function<void(std::vector<std::shared_ptr<photolibrary::AssetGroup>>)> completion) {
  // One fetch's albums and count of finished enumerations, shared by its callbacks only.
  struct Fetch {
    std::vector<std::shared_ptr<photolibrary::AssetGroup>> groups;
    std::size_t ended = 0;
    std::size_t expected = 0;
    std::function<void(std::vector<std::shared_ptr<photolibrary::AssetGroup>>)> completion;
  };
  auto fetch = std::make_shared<Fetch>();
  // The fetch completes only when every kind's enumeration has ended.
  fetch->expected = types.size();
  fetch->completion = std::move(completion);
  if (types.empty()) {
    // With no kinds there is nothing to enumerate. The empty result is still delivered later, on
    // the main queue, so callers always get it asynchronously.
    fnd::mainQueue().async([fetch] { fetch->completion({}); });
    return;
  }
  for (unsigned type : types) {
    assetsLibrary_->enumerateGroups(
        type,
        [fetch, weak = weak_from_this()](const std::shared_ptr<photolibrary::AssetGroup>& group) {
          auto self = std::static_pointer_cast<SimMulImagePickerVC>(weak.lock());
          // Once the picker is gone, the filter falls back to 0, which lets all assets through.
          group->setFilter(pickerAssetFilter(self ? self->filterType_ : 0));
          fetch->groups.push_back(group);
        },
        [fetch] {
          // Fires exactly once, when the last kind ends. With two kinds, the second end makes
          // ended 2, equal to expected.
          if (++fetch->ended == fetch->expected) fetch->completion(fetch->groups);
        },
        [](const fnd::Error& error) { fnd::log("Error: " + error.description); });
  }
}

void SimMulImagePickerVC::assetsLibraryChanged() {
  // Re-reads every album, then reloads the list. Any grid already open keeps the album object it
  // was given.
  updateAssetsGroupsWithCompletion([weak = weak_from_this()] {
    if (auto self = std::static_pointer_cast<SimMulImagePickerVC>(weak.lock())) {
      self->albumsViewController_->reloadAlbums();
    }
  });
}
