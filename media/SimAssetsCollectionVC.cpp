/*
 * Runs one album's asset grid inside the multi-image picker. The grid keeps no selection of its
 * own: it edits the picker's selectedAssets and mirrors them in the check marks, the toolbar's
 * preview and finish buttons, and a photo browser opened on a tap. The picker and album must be
 * set before the view loads, since viewDidLoad reads both. A library change that names the album
 * rescans it and reloads the grid, and every deferred handler holds the grid weakly, so one that
 * runs after it has gone does nothing.
 */
#include "media/SimAssetsCollectionVC.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "core/util/BarButtonItem+SimCategory.h"
#include "core/util/Image+SimCategory.h"
#include "fnd/RunLoop.h"
#include "fnd/WeakCall.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/SimLineView.h"
#include "media/SimAssetCell.h"
#include "media/SimMulImagePickerDelegate.h"
#include "media/SimMulImagePickerVC.h"
#include "media/SimPhotoBrowser.h"
#include "media/SimVideoBar.h"
#include "photolibrary/Asset.h"
#include "photolibrary/AssetGroup.h"
#include "photolibrary/PhotoLibrary.h"
#include "ui/AlertView.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/ImageView.h"
#include "ui/Layer.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/Toolbar.h"

namespace {
const gfx::Color kGridGreen = gfx::Color::rgb(70, 183, 137);
const gfx::Color kGridDisabledText = gfx::Color::rgb(153, 153, 153);
const gfx::Color kGridDisabledGround = gfx::Color::rgb(231, 231, 231);
constexpr double kGridButtonPadding = 10;

// Assets match by identity or by URL, so an asset from a rescanned album still matches the same
// photo held in the picker's selection.
bool gridSameAsset(const photolibrary::Asset& a, const photolibrary::Asset& b) {
  return &a == &b || a.url() == b.url();
}
}  // namespace

SimAssetsCollectionVC::SimAssetsCollectionVC() : layout_(std::make_shared<ui::CollectionViewFlowLayout>()) {
  // Insets and gaps are all kSpacing, which sizeForItem counts as columns + 1 gaps per row.
  layout_->setSectionInset({kSpacing, kSpacing, kSpacing, kSpacing});
  layout_->setMinimumLineSpacing(kSpacing);
  layout_->setMinimumInteritemSpacing(kSpacing);
}

SimAssetsCollectionVC::~SimAssetsCollectionVC() = default;

void SimAssetsCollectionVC::setAssetsGroup(std::shared_ptr<photolibrary::AssetGroup> group) {
  assetsGroup_ = std::move(group);
  // assets_ is refreshed at once, but the grid view is not reloaded here, so a caller with a
  // loaded view reloads it.
  updateAssets();
}

void SimAssetsCollectionVC::updateAssets() {
  std::vector<std::shared_ptr<photolibrary::Asset>> assets;
  if (assetsGroup_) {
    // Every index from 0 to n − 1, fetched in one call; no album leaves the list empty.
    std::vector<std::size_t> indexes(assetsGroup_->numberOfAssets());
    for (std::size_t i = 0; i < indexes.size(); ++i) indexes[i] = i;
    assets = assetsGroup_->assetsAtIndexes(indexes);
  }
  assets_ = std::move(assets);
}

void SimAssetsCollectionVC::loadView() {
  gfx::Rect bounds = ui::Screen::main().bounds();
  auto view = std::make_shared<ui::View>(bounds);
  view->setBackgroundColor(gfx::Color::whiteColor());
  setView(view);
  // The grid fills the root view and stretches with it; viewDidLoad lays the toolbar over it.
  collectionView_ = std::make_shared<ui::CollectionView>(bounds, layout_);
  collectionView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  collectionView_->setBackgroundColor(gfx::Color::whiteColor());
  view->addSubview(collectionView_);
}

void SimAssetsCollectionVC::viewDidLoad() {
  // shared_from_this needs the grid to be owned by a shared pointer; it becomes the grid's data
  // source and delegate below.
  auto self = std::static_pointer_cast<SimAssetsCollectionVC>(shared_from_this());
  auto picker = imagePicker();
  navigationItem()->setLeftBarButtonItem(backBarBtnItem(self, "照片"));
  if (assetsGroup_) setTitle(assetsGroup_->name());
  // Without a picker there is no prompt, multiple selection stays at its default and
  // observeLibrary registers nothing.
  if (picker) {
    navigationItem()->setPrompt(picker->prompt());
    collectionView_->setAllowsMultipleSelection(picker->allowsMultipleSelection());
  }
  navigationItem()->setRightBarButtonItem(itemWithText("取消", fnd::weakCall(*this, &SimAssetsCollectionVC::doCancel)));
  // The toolbar needs collectionView_, made in loadView, to set the bottom inset.
  setUpToolbar();
  collectionView_->registerCell(kCellIdentifier, [](const std::string& reuseIdentifier, const gfx::Rect& frame) {
    return SimAssetCell::make(frame, reuseIdentifier);
  });
  collectionView_->setDataSource(self);
  collectionView_->setDelegate(self);
  observeLibrary();
}

void SimAssetsCollectionVC::setUpToolbar() {
  gfx::Rect bounds = view()->bounds();
  toolbar_ = std::make_shared<ui::Toolbar>(
      gfx::Rect{0, std::round(bounds.height() - kToolbarHeight), std::round(bounds.width()), kToolbarHeight});
  toolbar_->setTintColor(gfx::Color::whiteColor());
  toolbar_->setBarStyle(ui::BarStyle::BlackTranslucent);
  toolbar_->setBackgroundColor(gfx::Color::whiteColor());
  toolbar_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
  auto line = SimLineView::initWithWidth(toolbar_->bounds().width());
  toolbar_->addSubview(line);

  previewButton_ = std::make_shared<ui::Button>();
  previewButton_->titleLabel()->setFont(gfx::Font::systemFont(15));
  previewButton_->setTitle("预览");
  previewButton_->setTitleColor(kGridGreen);
  previewButton_->setTitleColor(kGridDisabledText, ui::ControlStateDisabled);
  previewButton_->addTarget(fnd::weakCall(*this, &SimAssetsCollectionVC::previewSelected), ui::ControlEventTouchUpInside);
  previewButton_->sizeToFit();
  gfx::Rect preview = previewButton_->frame();
  previewButton_->setFrame({preview.x(), preview.y(), preview.width() + kGridButtonPadding, preview.height()});

  finishButton_ = std::make_shared<ui::Button>();
  finishButton_->titleLabel()->setFont(gfx::Font::systemFont(15));
  finishButton_->setTitleColor(gfx::Color::whiteColor());
  finishButton_->setTitleColor(kGridDisabledText, ui::ControlStateDisabled);
  finishButton_->setBackgroundImage(imageWithColor(kGridGreen));
  finishButton_->setBackgroundImage(imageWithColor(kGridDisabledGround), ui::ControlStateDisabled);
  finishButton_->layer()->setCornerRadius(2);
  finishButton_->setClipsToBounds(true);
  finishButton_->addTarget(fnd::weakCall(*this, &SimAssetsCollectionVC::doFinish), ui::ControlEventTouchUpInside);
  // Sized once on the widest title it usually shows; later titles keep that size.
  finishButton_->setTitle("完成(9)");
  finishButton_->sizeToFit();
  gfx::Rect finish = finishButton_->frame();
  finishButton_->setFrame({finish.x(), finish.y(), finish.width() + kGridButtonPadding, finish.height() + kGridButtonPadding});

  // Preview at the left, finish pushed to the right by the flexible space.
  toolbar_->setItems({std::make_shared<ui::BarButtonItem>(previewButton_),
                      ui::BarButtonItem::systemItem(ui::BarButtonSystemItem::FlexibleSpace),
                      std::make_shared<ui::BarButtonItem>(finishButton_)});
  view()->addSubview(toolbar_);
  gfx::EdgeInsets inset = collectionView_->contentInset();
  // The bottom inset lets the last row scroll clear of the toolbar.
  inset.bottom = kToolbarHeight;
  collectionView_->setContentInset(inset);
}

void SimAssetsCollectionVC::observeLibrary() {
  auto picker = imagePicker();
  if (!picker) return;
  // The library reports from its own thread; the grid's state is the main queue's.
  libraryObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
      photolibrary::PhotoLibrary::kChangedNotification, picker->assetsLibrary().get(),
      [weak = weak_from_this()](const fnd::Notification& notification) {
        std::vector<std::string> urls;
        if (auto found = notification.userInfo.find(photolibrary::PhotoLibrary::kUpdatedGroupsKey);
            found != notification.userInfo.end()) {
          // A notification without the key leaves the list empty, which assetsLibraryChanged
          // ignores because no album matches.
          urls = found->get<std::vector<std::string>>();
        }
        fnd::mainQueue().async([weak, urls = std::move(urls)] {
          if (auto self = std::static_pointer_cast<SimAssetsCollectionVC>(weak.lock())) self->assetsLibraryChanged(urls);
        });
      });
}

void SimAssetsCollectionVC::assetsLibraryChanged(const std::vector<std::string>& updatedGroupURLs) {
  auto picker = imagePicker();
  if (!picker || !assetsGroup_) return;
  // Changes to other albums leave the grid as it is.
  if (std::find(updatedGroupURLs.begin(), updatedGroupURLs.end(), assetsGroup_->url()) == updatedGroupURLs.end()) return;
  // An album object is the scan it came from, so the album is looked up again by its
  // address to see what changed.
  auto url = assetsGroup_->url();
  auto filter = assetsGroup_->filter();
  picker->assetsLibrary()->enumerateGroups(
      photolibrary::kGroupAll,
      [weak = weak_from_this(), url, filter](const std::shared_ptr<photolibrary::AssetGroup>& group) {
        auto self = std::static_pointer_cast<SimAssetsCollectionVC>(weak.lock());
        if (!self || group->url() != url) return;
        group->setFilter(filter);
        self->setAssetsGroup(group);
        if (self->collectionView_) self->collectionView_->reloadData();
      },
      [] {}, [](const fnd::Error&) {});
}

void SimAssetsCollectionVC::viewWillAppear(bool /*animated*/) {
  // Selection info and cells are refreshed on every appearance, so choices made in the photo
  // browser show once it is popped.
  updateSelectionInfo();
  collectionView_->reloadData();
  // The scroll to the end happens once: the flag is set here and on any disappearance, so coming
  // back from the browser keeps the user's position.
  if (!assets_.empty() && !disableScrollToBottom_) {
    disableScrollToBottom_ = true;
    // On the next turn, once the grid has its final size under the bars.
    fnd::mainQueue().async(fnd::weakCall(*this, &SimAssetsCollectionVC::scrollToLastItem));
  }
}

void SimAssetsCollectionVC::scrollToLastItem() {
  // Checked again because the list can change between posting and running; the item sits in
  // section 0.
  if (assets_.empty()) return;
  collectionView_->scrollToItem({0, assets_.size() - 1}, ui::CollectionViewScrollPosition::Top, false);
}

void SimAssetsCollectionVC::viewWillDisappear(bool /*animated*/) { disableScrollToBottom_ = true; }

void SimAssetsCollectionVC::updateSelectionInfo() {
  auto picker = imagePicker();
  std::size_t count = picker ? picker->selectedAssets().size() : 0;
  // Before the toolbar exists there are no buttons to update.
  if (!finishButton_) return;
  previewButton_->setEnabled(count > 0);
  finishButton_->setEnabled(count > 0);
  // Three selected assets read 完成(3); none reads 完成, with both buttons disabled.
  finishButton_->setTitle(count > 0 ? "完成(" + std::to_string(count) + ")" : "完成");
  if (count == 0) {
    // With nothing selected the navigation controller's toolbar is hidden; the grid's own toolbar
    // stays.
    if (auto navigation = navigationController()) navigation->setToolbarHidden(true, true);
  }
}

std::string SimAssetsCollectionVC::durationText(double seconds) {
  // Rounded up before the split, so 59.5 s reads 01:00 rather than 00:60.
  auto total = static_cast<long>(std::ceil(std::max(0.0, seconds)));
  char text[32];
  std::snprintf(text, sizeof text, "%02ld:%02ld", total / 60, total % 60);
  return text;
}

std::size_t SimAssetsCollectionVC::numberOfItems(ui::CollectionView& /*collectionView*/, std::size_t /*section*/) {
  return assets_.size();
}

std::shared_ptr<ui::CollectionViewCell> SimAssetsCollectionVC::cellForItem(ui::CollectionView& collectionView,
                                                                           ui::IndexPath indexPath) {
  auto cell = std::static_pointer_cast<SimAssetCell>(collectionView.dequeueReusableCell(kCellIdentifier, indexPath));
  // Set on every dequeue, before the range check, so a reused cell reports to this grid; a grid
  // that has gone ignores the tap.
  cell->setClickOnCheckBtn(fnd::weakCall(*this, [](SimAssetsCollectionVC& grid, ui::Button& button) {
    grid.selectCheckBtn(button);
  }));
  if (indexPath.row >= assets_.size()) return cell;
  const auto& asset = assets_[indexPath.row];
  cell->imageView()->setImage(asset->thumbnail());
  bool video = asset->type() == photolibrary::AssetType::Video;
  // Hidden and selected are set both ways, since a reused cell keeps the last asset's state; the
  // mark comes from the picker's selection.
  cell->videoView()->setHidden(!video);
  if (video) cell->setVideoTime(durationText(asset->duration()));
  cell->checkBtn()->setSelected(isAssetSelected(*asset));
  return cell;
}

std::optional<gfx::Size> SimAssetsCollectionVC::sizeForItem(ui::CollectionView& collectionView,
                                                             ui::CollectionViewLayout& /*layout*/,
                                                             ui::IndexPath /*indexPath*/) {
  // The platform has no landscape, so the portrait count always holds.
  auto picker = imagePicker();
  // At least one column, so a zero from the picker cannot divide by zero, and four without a
  // picker; four columns take five gaps of kSpacing from the width before it is split.
  double columns = static_cast<double>(std::max<std::size_t>(1, picker ? picker->numberOfColumnsInPortrait() : 4));
  double side = (collectionView.bounds().width() - kSpacing * (columns + 1)) / columns;
  return gfx::Size{side, side};
}

void SimAssetsCollectionVC::didSelectItem(ui::CollectionView& /*collectionView*/, ui::IndexPath indexPath) {
  // A tap on the picture, not the check mark, opens the browser on the whole album at that asset.
  showPhotoBrowserWithContents(assets_, indexPath.row);
}

void SimAssetsCollectionVC::showPhotoBrowserWithContents(const std::vector<std::shared_ptr<photolibrary::Asset>>& assets,
                                                         std::size_t index) {
  auto picker = imagePicker();
  if (!picker || assets.empty()) return;
  std::vector<SimPhotoBrowser::Content> contents(assets.begin(), assets.end());
  auto browser = std::make_shared<SimPhotoBrowser>(std::move(contents), index);
  browser->setEnableSelect(true);
  browser->setEnableSave(false);
  // The browser's pages stand for these assets, whatever the grid shows later; a grid
  // that has gone selects nothing.
  auto weak = std::weak_ptr<SimAssetsCollectionVC>(std::static_pointer_cast<SimAssetsCollectionVC>(shared_from_this()));
  browser->setIsSelectedForIndex([weak, assets](SimPhotoBrowser&, std::size_t i) {
    auto grid = weak.lock();
    return grid && i < assets.size() && grid->isAssetSelected(*assets[i]);
  });
  browser->setSelectedStatusChanged([weak, assets](SimPhotoBrowser&, std::size_t i, bool selected) {
    auto grid = weak.lock();
    // Returns whether the change took, so a refused selection leaves the page unselected.
    return grid && i < assets.size() && grid->changeSelectStatusForAsset(assets[i], selected);
  });
  browser->setAllSelectCount([weak](SimPhotoBrowser&) -> long {
    auto grid = weak.lock();
    auto picker = grid ? grid->imagePicker() : nullptr;
    return picker ? static_cast<long>(picker->selectedAssets().size()) : 0;
  });
  browser->setDidFinishBrowser([weak](SimPhotoBrowser&, bool) {
    // Finishing in the browser finishes the picker with its whole selection.
    if (auto grid = weak.lock()) grid->doFinish();
  });
  picker->innerNavigationController()->pushViewController(browser, true);
}

void SimAssetsCollectionVC::selectCheckBtn(ui::Button& button) {
  // The handler gets only the button, so its centre, in grid coordinates, finds the cell it sits
  // in.
  gfx::Point center = button.convertPoint({button.bounds().width() / 2, button.bounds().height() / 2},
                                          collectionView_.get());
  for (const auto& cell : collectionView_->visibleCells()) {
    if (!cell->frame().contains(center)) continue;
    auto indexPath = collectionView_->indexPathForCell(*cell);
    // A cell without an index, or past the assets, ends the search with no change.
    if (!indexPath || indexPath->row >= assets_.size()) return;
    // The wanted state is the opposite of the mark, and the mark flips only if the change was
    // accepted.
    if (changeSelectStatusForAsset(assets_[indexPath->row], !button.isSelected())) button.setSelected(!button.isSelected());
    return;
  }
}

bool SimAssetsCollectionVC::changeSelectStatusForAsset(const std::shared_ptr<photolibrary::Asset>& asset, bool selected) {
  // Deselecting always succeeds; shouldSelectAsset can refuse a selection.
  if (!selected) {
    deselectItemAsset(*asset);
    return true;
  }
  if (!shouldSelectAsset(*asset)) return false;
  selectAsset(asset);
  return true;
}

bool SimAssetsCollectionVC::shouldSelectAsset(const photolibrary::Asset& asset) {
  // An asset with no full-screen image cannot be selected, and an alert tells the user.
  if (!asset.fullScreenImage()) {
    auto alert = std::make_shared<ui::AlertView>("图片出错了,不能选择", "", std::weak_ptr<ui::AlertViewDelegate>{},
                                                 std::optional<std::string>{"好的"});
    alert->show();
    return false;
  }
  auto picker = imagePicker();
  if (!picker) return false;
  if (auto delegate = picker->delegate()) {
    // A delegate's answer, when it gives one, overrides the limits below.
    if (auto answer = delegate->simImagePickerShouldSelectAsset(*picker, asset)) return *answer;
  }
  // In auto-deselect mode a new pick replaces the old one, so the limit does not apply.
  return isAutoDeselectEnabled() || !isMaximumSelectionLimitReached();
}

void SimAssetsCollectionVC::selectAsset(const std::shared_ptr<photolibrary::Asset>& asset) {
  auto picker = imagePicker();
  if (!picker) return;
  // A single-selection picker finishes at once with this asset, and this path does not add it to
  // selectedAssets.
  if (!picker->allowsMultipleSelection()) {
    if (auto delegate = picker->delegate()) delegate->simImagePickerDidFinishPickerWithAssets(*picker, {asset});
    return;
  }
  auto& selection = picker->selectedAssets();
  // With a maximum of one, the first selected asset is dropped before the new one is added; cells
  // off screen pick up the change from cellForItem.
  if (isAutoDeselectEnabled() && !selection.empty()) {
    auto replaced = selection.front();
    selection.erase(selection.begin());
    // The replaced asset's check mark goes off with it, so no cell shows a selection the
    // picker no longer holds.
    for (const auto& cell : collectionView_->visibleCells()) {
      auto indexPath = collectionView_->indexPathForCell(*cell);
      if (indexPath && indexPath->row < assets_.size() && gridSameAsset(*assets_[indexPath->row], *replaced)) {
        std::static_pointer_cast<SimAssetCell>(cell)->checkBtn()->setSelected(false);
      }
    }
  }
  selection.push_back(asset);
  updateSelectionInfo();
}

void SimAssetsCollectionVC::deselectItemAsset(const photolibrary::Asset& asset) {
  auto picker = imagePicker();
  // Does nothing for a single-selection picker, whose picks selectAsset does not add to
  // selectedAssets.
  if (!picker || !picker->allowsMultipleSelection()) return;
  auto& selection = picker->selectedAssets();
  // Removes every matching entry, so an asset held twice goes entirely.
  std::erase_if(selection, [&](const auto& held) { return gridSameAsset(*held, asset); });
  updateSelectionInfo();
}

bool SimAssetsCollectionVC::isAutoDeselectEnabled() const {
  auto picker = imagePicker();
  // True only for a maximum of 1 with a minimum of 0 or 1.
  return picker && picker->maximumNumberOfSelection() == 1 &&
         picker->maximumNumberOfSelection() >= picker->minimumNumberOfSelection();
}

bool SimAssetsCollectionVC::isMaximumSelectionLimitReached() const {
  auto picker = imagePicker();
  if (!picker) return false;
  // A maximum below max(1, minimum) counts as no limit: a maximum of 0 never limits, while a
  // maximum of 9 with a minimum of 0 is reached at nine selections.
  std::size_t minimum = std::max<std::size_t>(1, picker->minimumNumberOfSelection());
  return picker->maximumNumberOfSelection() >= minimum &&
         picker->selectedAssets().size() >= picker->maximumNumberOfSelection();
}

bool SimAssetsCollectionVC::isMinimumSelectionLimitFulfilled() const {
  auto picker = imagePicker();
  return picker && picker->selectedAssets().size() >= picker->minimumNumberOfSelection();
}

bool SimAssetsCollectionVC::isAssetSelected(const photolibrary::Asset& asset) const {
  auto picker = imagePicker();
  if (!picker) return false;
  const auto& selection = picker->selectedAssets();
  // Matched with gridSameAsset, so a rescanned asset still shows as selected.
  return std::any_of(selection.begin(), selection.end(), [&](const auto& held) { return gridSameAsset(*held, asset); });
}

void SimAssetsCollectionVC::previewSelected() {
  auto picker = imagePicker();
  if (!picker) return;
  // A copy, so the browser's pages stay fixed while choices made there change the picker's
  // selection.
  auto selection = picker->selectedAssets();
  if (!selection.empty()) showPhotoBrowserWithContents(selection, 0);
}

void SimAssetsCollectionVC::doFinish() {
  auto picker = imagePicker();
  if (!picker) return;
  // Sends the whole selection as it stands, without checking the minimum.
  if (auto delegate = picker->delegate()) delegate->simImagePickerDidFinishPickerWithAssets(*picker, picker->selectedAssets());
}

void SimAssetsCollectionVC::doCancel() {
  auto picker = imagePicker();
  if (!picker) return;
  if (auto delegate = picker->delegate()) delegate->simImagePickerDidCancel(*picker);
}
