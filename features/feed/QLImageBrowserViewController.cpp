/*
 * Runs the full-screen picture browser as a collection view of screen-plus-gap pages, with the
 * controller itself as data source and delegate. Presenting records the opener, and viewDidLoad
 * builds the lazily made views. Each cellForItem either shows the cached large picture, zooming
 * out of the thumbnail for the first page only through needScaleAnimation_, or downloads it; it
 * then prefetches the neighbours. bigRectArray_ holds each page's fitted frame, first from the
 * thumbnail's picture, then from the large picture once known. A single tap runs didClickCell,
 * which disables interaction (late downloads read this as leaving), flies or fades the picture,
 * then dismisses through finishExit.
 */
#include "features/feed/QLImageBrowserViewController.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "core/services/UMengAnalyticsService.h"
#include "features/feed/QLImageBrowserModel.h"
#include "features/feed/QLImageBrowserViewCell.h"
#include "features/feed/QLImageBrowserZoomImageView.h"
#include "fnd/WeakCall.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/QLPageControl.h"
#include "kit/SimLoading.h"
#include "progressoverlay/ProgressOverlay.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/NavigationController.h"
#include "ui/Renderer.h"
#include "ui/SavedPhotosAlbum.h"
#include "ui/Screen.h"
#include "ui/ViewAnimation.h"
#include "ui/Window.h"
#include "webimage/ImageDownloader.h"
#include "webimage/ImageView+WebImage.h"

namespace {

// One save answer for the whole process, shared by every browser; as a function-local static it
// exists before setSaveResultBlock first writes it and is empty until then.
QLImageBrowserViewController::SaveResultBlock& imageBrowserSaveResultBlock() {
  static QLImageBrowserViewController::SaveResultBlock block;
  return block;
}

gfx::Size imageBrowserScreenSize() { return ui::Screen::main().bounds().size; }

// A page is the screen width plus kPageGap, e.g. 375 + 50 = 425 on a 375-point screen; the zoom
// view fills only the first 375, so paging leaves a black strip between pictures.
double imageBrowserPageWidth() { return imageBrowserScreenSize().width + QLImageBrowserViewController::kPageGap; }

// Keeps hiding while one was found, so every overlay stacked on the view goes, not only the top
// one.
void imageBrowserHideProgress(ui::View& view, bool animated) {
  while (progressoverlay::ProgressOverlay::hideOverlayForView(view, animated)) {
  }
}

// Animates only the frame change over kZoomDuration; callers set the starting frame first, and the
// view's frame reads as the target at once while its presentation moves.
void imageBrowserAnimateFrame(const std::shared_ptr<ui::View>& view, const gfx::Rect& frame) {
  ui::ViewAnimation::animate(fnd::Seconds(QLImageBrowserViewController::kZoomDuration),
                             [view, frame] { view->setFrame(frame); });
}

}  // namespace

// currentIndex_ is stored before the items so the collection view, made later, opens at that page.
QLImageBrowserViewController::QLImageBrowserViewController(std::vector<std::shared_ptr<QLImageBrowserModel>> items,
                                                           long currentIndex)
    : currentIndex_(currentIndex) {
  setBrowserItemsArray(std::move(items));
}

void QLImageBrowserViewController::setSaveResultBlock(SaveResultBlock block) {
  imageBrowserSaveResultBlock() = std::move(block);
}

// Fits the picture inside the main screen keeping its aspect, centred. E.g. 750 × 500 on 375 ×
// 667: scale = min(0.5, 1.33) = 0.5, giving 375 × 250 at y = (667 − 250) / 2 = 208.5. A side below
// FLT_EPSILON after narrowing to float gives the empty rect, so a missing picture never divides by
// zero.
gfx::Rect QLImageBrowserViewController::getBigImageRectWithNailImage(gfx::Size imageSize) {
  const float w = static_cast<float>(imageSize.width);
  const float h = static_cast<float>(imageSize.height);
  if (std::fabs(w) < FLT_EPSILON || std::fabs(h) < FLT_EPSILON) return {};
  const gfx::Size screen = imageBrowserScreenSize();
  const double scale = std::min(screen.width / imageSize.width, screen.height / imageSize.height);
  const double width = scale * imageSize.width;
  const double height = scale * imageSize.height;
  return {(screen.width - width) / 2, (screen.height - height) / 2, width, height};
}

// Rebuilds bigRectArray_ with one rect per item from each thumbnail's current picture, so its
// indexes match browserItemsArray_; a null item, gone thumbnail or empty thumbnail yields the
// empty rect. The page control is updated only if it already exists; otherwise pageControl() reads
// the items when it is built.
void QLImageBrowserViewController::setBrowserItemsArray(std::vector<std::shared_ptr<QLImageBrowserModel>> items) {
  browserItemsArray_ = std::move(items);
  bigRectArray_.clear();
  for (const auto& item : browserItemsArray_) {
    auto thumbnail = item ? item->sourceThumbImageView() : nullptr;
    auto image = thumbnail ? thumbnail->image() : nullptr;
    bigRectArray_.push_back(getBigImageRectWithNailImage(image ? image->size() : gfx::Size{}));
  }
  if (pageControl_) {
    pageControl_->setNumberOfPages(static_cast<long>(browserItemsArray_.size()));
    pageControl_->setHidden(!showPageControl_ || browserItemsArray_.size() < 2);
  }
}

// Replaces the items and, once the collection view exists, reloads it so every page asks
// cellForItem again.
void QLImageBrowserViewController::refreshBrowserContentWithItemArray(
    std::vector<std::shared_ptr<QLImageBrowserModel>> items) {
  setBrowserItemsArray(std::move(items));
  if (collectionView_) collectionView_->reloadData();
}

// Builds the page control if needed and sets hidden from the flag alone; the two-item rule is
// applied only when the control is built or items are replaced.
void QLImageBrowserViewController::setShowPageControl(bool show) {
  showPageControl_ = show;
  pageControl()->setHidden(!show);
}

void QLImageBrowserViewController::showBrowserInCurrentViewController(
    const std::shared_ptr<ui::ViewController>& viewController) {
  if (!viewController) return;
  currentViewController_ = viewController;
  std::shared_ptr<ui::ViewController> presenter = viewController;
  if (std::strtod(ui::Screen::main().systemVersion().c_str(), nullptr) < 8) {
    // No over-full-screen presentation: the presenter's view leaves the window, so a
    // picture of it stands in behind the zoom-out.
    if (auto navigation = viewController->navigationController()) presenter = navigation;
    auto snapshot = std::make_shared<ui::ImageView>(
        ui::Renderer::renderView(*presenter->view(), ui::Screen::main().scale()));
    snapshot->setFrame(presenter->view()->frame());
    snapshotView_ = snapshot;
  } else {
    // Over full screen leaves the opener's view in place underneath, so clearing this view's
    // background at exit reveals it.
    setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
  }
  // sharedAs needs this controller to be owned by a shared_ptr.
  presenter->presentViewController(sharedAs<ui::ViewController>(), false);
  ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::Default);
}

// needScaleAnimation_ is raised here so only the first page shown can zoom out of its thumbnail.
// The snapshot goes in first so it sits beneath the background view; the save button is added only
// if saveEnable_ was set before the view loads.
void QLImageBrowserViewController::viewDidLoad() {
  view()->setBackgroundColor(gfx::Color::black());
  needScaleAnimation_ = true;
  if (snapshotView_) {
    snapshotView_->setHidden(true);
    view()->addSubview(snapshotView_);
  }
  view()->addSubview(backgroundView());
  backgroundView_->addSubview(collectionView());
  backgroundView_->addSubview(pageControl());
  if (saveEnable_) backgroundView_->addSubview(saveButton());
}

// Made once, view-sized and resizing with it; it holds the pages, dots and save button above the
// snapshot.
const std::shared_ptr<ui::View>& QLImageBrowserViewController::backgroundView() {
  if (backgroundView_) return backgroundView_;
  backgroundView_ = std::make_shared<ui::View>(view()->bounds());
  backgroundView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  backgroundView_->setBackgroundColor(gfx::Color::clear());
  return backgroundView_;
}

// Built on first use: a horizontal flow layout with no spacing or insets, so page n starts exactly
// at n × page width and paging snaps to pages. The view is page-wide (425 on a 375-point screen),
// wider than the screen, so each gap scrolls off with its page.
const std::shared_ptr<ui::CollectionView>& QLImageBrowserViewController::collectionView() {
  if (collectionView_) return collectionView_;
  const gfx::Size screen = imageBrowserScreenSize();
  auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
  layout->setScrollDirection(ui::CollectionViewScrollDirection::Horizontal);
  layout->setMinimumLineSpacing(0);
  layout->setMinimumInteritemSpacing(0);
  layout->setSectionInset({});
  collectionView_ = std::make_shared<ui::CollectionView>(gfx::Rect{0, 0, imageBrowserPageWidth(), screen.height}, layout);
  auto self = sharedAs<QLImageBrowserViewController>();
  collectionView_->setDataSource(self);
  collectionView_->setDelegate(self);
  collectionView_->setPagingEnabled(true);
  collectionView_->setShowsHorizontalScrollIndicator(false);
  collectionView_->setShowsVerticalScrollIndicator(false);
  collectionView_->setBackgroundColor(gfx::Color::black());
  collectionView_->registerCell(QLImageBrowserViewCell::kReuseIdentifier,
                                [](const std::string&, const gfx::Rect& frame) {
                                  return std::make_shared<QLImageBrowserViewCell>(frame);
                                });
  // Opens at currentIndex_: index 1 gives offset 1 × 425 = 425.
  collectionView_->setContentOffset({static_cast<double>(currentIndex_) * imageBrowserPageWidth(), 0});
  return collectionView_;
}

// Dots sit 30 points above the screen's bottom (y = 637 on a 667-point screen), hidden for fewer
// than two items or when turned off; scrolling moves the current dot.
const std::shared_ptr<QLPageControl>& QLImageBrowserViewController::pageControl() {
  if (pageControl_) return pageControl_;
  const gfx::Size screen = imageBrowserScreenSize();
  pageControl_ = std::make_shared<QLPageControl>(gfx::Rect{0, screen.height - 30, screen.width, 10});
  pageControl_->setBackgroundColor(gfx::Color::clear());
  pageControl_->setSelectedDotColor(gfx::Color::white(1, 0.9));
  pageControl_->setDotColor(gfx::Color::rgb(218, 218, 218, 0.3));
  pageControl_->setDotSize(5);
  pageControl_->setSelectedDotSize(6);
  pageControl_->setDotSpacing(7);
  pageControl_->setNumberOfPages(static_cast<long>(browserItemsArray_.size()));
  pageControl_->setCurrentPage(0);
  pageControl_->setHidden(!showPageControl_ || browserItemsArray_.size() < 2);
  return pageControl_;
}

// Sits 21 points from the right and top: x = 375 − 21 − 84 = 270 on a 375-point screen. The action
// goes through weakCall so the button does not keep the controller alive.
const std::shared_ptr<ui::Button>& QLImageBrowserViewController::saveButton() {
  if (saveButton_) return saveButton_;
  saveButton_ = std::make_shared<ui::Button>(ui::ButtonType::Custom);
  saveButton_->setBackgroundColor(gfx::Color::fromComponents(0, 0, 0, 0.1));
  saveButton_->layer()->setBorderColor(gfx::Color::white(1, 0.1));
  saveButton_->layer()->setBorderWidth(1);
  saveButton_->layer()->setCornerRadius(16);
  saveButton_->setClipsToBounds(true);
  saveButton_->setTitle("保存图片");
  saveButton_->titleLabel()->setFont(gfx::Font::systemFont(14));
  saveButton_->setTitleColor(gfx::Color::whiteColor());
  const double width = 84;
  saveButton_->setFrame({view()->bounds().size.width - 21 - width, 21, width, 32});
  saveButton_->addTarget(sharedAs<QLImageBrowserViewController>(),
                         fnd::weakCall(*this, &QLImageBrowserViewController::didClickSaveButton),
                         ui::ControlEventTouchUpInside);
  return saveButton_;
}

// Each page is one page width by the screen height, the same step paging uses.
std::optional<gfx::Size> QLImageBrowserViewController::sizeForItem(ui::CollectionView&, ui::CollectionViewLayout&,
                                                                  ui::IndexPath) {
  return gfx::Size{imageBrowserPageWidth(), imageBrowserScreenSize().height};
}

std::size_t QLImageBrowserViewController::numberOfItems(ui::CollectionView&, std::size_t) {
  return browserItemsArray_.size();
}

// Cells are reused, so every call first clears overlays, zoom scale and frame left by another
// page. The picture copies the thumbnail's content mode and clipping so it is drawn the same way.
// A large picture already on disk shows at once; otherwise it downloads, and needScaleAnimation_
// is dropped so no later page zooms out of a thumbnail.
std::shared_ptr<ui::CollectionViewCell> QLImageBrowserViewController::cellForItem(ui::CollectionView& collectionView,
                                                                                  ui::IndexPath indexPath) {
  auto cell = std::static_pointer_cast<QLImageBrowserViewCell>(
      collectionView.dequeueReusableCell(QLImageBrowserViewCell::kReuseIdentifier, indexPath));
  const std::size_t index = indexPath.row;
  const auto& zoomView = cell->imageView();
  imageBrowserHideProgress(*zoomView, false);
  const gfx::Size screen = imageBrowserScreenSize();
  zoomView->setFrame({0, 0, screen.width, screen.height});
  zoomView->setZoomScale(1);
  zoomView->setContentSize(screen);
  const auto& item = browserItemsArray_.at(index);
  if (auto thumbnail = item->sourceThumbImageView()) {
    zoomView->zoomImageView()->setContentMode(thumbnail->contentMode());
    zoomView->zoomImageView()->setClipsToBounds(thumbnail->clipsToBounds());
  }
  if (webimage::ImageDownloader::shared().diskImageExists(item->largeImageKey())) {
    showBigImage(*cell, *item, index);
  } else {
    needScaleAnimation_ = false;
    loadBigImageWithBrowseItem(*cell, *item, index);
  }
  // Rebound on every reuse; weakCall keeps the cell from retaining the browser.
  cell->setDidClickToQuitBlock(fnd::weakCall(*this, [](QLImageBrowserViewController& browser,
                                                       QLImageBrowserViewCell& tapped) { browser.didClickCell(tapped); }));
  // Neighbours are fetched only after this page's own load has started.
  downloadNearImageForIndex(index);
  return cell;
}

// An appointed view, while alive, stands for every page's thumbnail, overriding each item's own.
std::shared_ptr<ui::ImageView> QLImageBrowserViewController::thumbnailOf(const QLImageBrowserModel& item) const {
  if (auto appointed = appointedImageView_.lock()) return appointed;
  return item.sourceThumbImageView();
}

// Converts the frame into the opener's view coordinates, where the browser's picture must land;
// without an opener or a superview the raw frame is used.
gfx::Rect QLImageBrowserViewController::getFrameInCurrentView(const ui::View& view) const {
  auto current = currentViewController_.lock();
  auto superview = view.superview();
  if (!current || !superview) return view.frame();
  return superview->convertRect(view.frame(), current->view().get());
}

// Cancels any load still running on this reused image view so it cannot replace the cached picture
// later, then takes the picture from the disk cache and refits bigRectArray_ from its real size.
// The first page zooms from the thumbnail's frame to the fit; needScaleAnimation_ is cleared
// either way, so other pages appear at their fit directly.
void QLImageBrowserViewController::showBigImage(QLImageBrowserViewCell& cell, const QLImageBrowserModel& item,
                                                std::size_t index) {
  const auto& imageView = cell.imageView()->zoomImageView();
  webimage::cancelCurrentImageLoad(*imageView);
  auto image = webimage::ImageDownloader::shared().imageCache().imageFromDiskCache(item.largeImageKey());
  imageView->setImage(image);
  if (image) bigRectArray_.at(index) = getBigImageRectWithNailImage(image->size());
  const gfx::Rect target = bigRectArray_.at(index);
  auto thumbnail = thumbnailOf(item);
  if (needScaleAnimation_ && thumbnail) {
    needScaleAnimation_ = false;
    imageView->setFrame(getFrameInCurrentView(*thumbnail));
    imageBrowserAnimateFrame(imageView, target);
  } else {
    needScaleAnimation_ = false;
    imageView->setFrame(target);
  }
}

// Shows the overlay and places the picture at the thumbnail's size centred on screen, e.g. a 100 ×
// 80 thumbnail on 375 × 667 lands at (137.5, 293.5). The completion holds the browser and zoom
// view weakly, so neither is kept alive by a pending download.
void QLImageBrowserViewController::loadBigImageWithBrowseItem(QLImageBrowserViewCell& cell,
                                                              const QLImageBrowserModel& item, std::size_t index) {
  const auto& zoomView = cell.imageView();
  progressoverlay::ProgressOverlay::showOverlayAddedTo(*zoomView, true);
  const auto& imageView = zoomView->zoomImageView();
  const gfx::Size screen = imageBrowserScreenSize();
  auto thumbnail = item.sourceThumbImageView();
  const gfx::Size thumbSize = thumbnail ? thumbnail->bounds().size : gfx::Size{};
  imageView->setFrame({(screen.width - thumbSize.width) / 2, (screen.height - thumbSize.height) / 2,
                       thumbSize.width, thumbSize.height});
  std::weak_ptr<QLImageBrowserViewController> weakSelf = sharedAs<QLImageBrowserViewController>();
  std::weak_ptr<QLImageBrowserZoomImageView> weakZoomView = zoomView;
  webimage::setImageWithURL(
      *imageView, item.largeImageKey(), nullptr,
      [weakSelf, weakZoomView, index](std::shared_ptr<gfx::Image> image, const fnd::OptionalError& error,
                                      webimage::CacheType, const std::string&) {
        auto self = weakSelf.lock();
        auto zoom = weakZoomView.lock();
        // A browser that is leaving keeps the page where its zoom-out takes it.
        if (!self || !zoom || !self->collectionView_ || !self->collectionView_->isUserInteractionEnabled()) return;
        // Spinning stops even on failure, which then leaves the picture empty at the thumbnail's
        // size.
        imageBrowserHideProgress(*zoom, false);
        if (!image || error) return;
        // The items may have been replaced since the request; an index past the end only skips the
        // refit.
        if (index < self->bigRectArray_.size()) {
          self->bigRectArray_[index] = getBigImageRectWithNailImage(image->size());
          imageBrowserAnimateFrame(zoom->zoomImageView(), self->bigRectArray_[index]);
        }
      });
}

// Warms the disk cache for the pages on either side, so swiping to them finds the picture and
// skips the overlay. Empty keys and pictures already on disk make no request, and the completion
// discards the result.
void QLImageBrowserViewController::downloadNearImageForIndex(std::size_t index) {
  auto& downloader = webimage::ImageDownloader::shared();
  auto fetch = [&](std::size_t near) {
    const std::string key = browserItemsArray_.at(near)->largeImageKey();
    if (key.empty() || downloader.diskImageExists(key)) return;
    downloader.downloadImage(key, nullptr, [](std::shared_ptr<gfx::Image>, const fnd::OptionalError&,
                                              webimage::CacheType, const std::string&) {});
  };
  if (index >= 1) fetch(index - 1);
  if (index + 1 < browserItemsArray_.size()) fetch(index + 1);
}

void QLImageBrowserViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  // Truncation gives the page whose start has been passed: offset 424 is still page 0, 425 is page
  // 1.
  currentIndex_ = static_cast<long>(scrollView.contentOffset().x / imageBrowserPageWidth());
  if (pageControl_) pageControl_->setCurrentPage(currentIndex_);
}

// Only a cell the collection view currently has for that item; none when it is not shown or the
// view was never built.
std::shared_ptr<QLImageBrowserViewCell> QLImageBrowserViewController::visibleCellAt(std::size_t index) const {
  if (!collectionView_) return nullptr;
  return std::dynamic_pointer_cast<QLImageBrowserViewCell>(collectionView_->cellForItem(ui::IndexPath{0, index}));
}

// Order matters: the will-exit block gets the index first, then the backdrop opens (the snapshot
// shown, or the background cleared over the still-present opener), the controls go and interaction
// stops. Disabling interaction also tells pending downloads that the browser is leaving.
void QLImageBrowserViewController::didClickCell(QLImageBrowserViewCell& cell) {
  if (willExitBrowserModeBlock_) willExitBrowserModeBlock_(currentIndex_);
  if (snapshotView_) {
    snapshotView_->setHidden(false);
  } else {
    view()->setBackgroundColor(gfx::Color::clear());
  }
  if (saveButton_) saveButton_->setHidden(true);
  collectionView()->setBackgroundColor(gfx::Color::clear());
  collectionView_->setUserInteractionEnabled(false);
  for (const auto& visible : collectionView_->visibleCells()) {
    if (auto page = std::dynamic_pointer_cast<QLImageBrowserViewCell>(visible)) {
      imageBrowserHideProgress(*page->imageView(), true);
    }
  }
  if (pageControl_) pageControl_->removeFromSuperview();

  // Back to zoom 1 so the picture's frame is in page coordinates before it flies to the thumbnail.
  cell.imageView()->setZoomScale(1);
  std::shared_ptr<QLImageBrowserModel> item;
  if (auto indexPath = collectionView_->indexPathForCell(cell); indexPath && indexPath->row < browserItemsArray_.size()) {
    item = browserItemsArray_[indexPath->row];
  }
  const auto& imageView = cell.imageView()->zoomImageView();
  auto thumbnail = item ? thumbnailOf(*item) : nullptr;
  auto self = sharedAs<QLImageBrowserViewController>();
  if (!thumbnail || !thumbnail->window()) {
    // Nowhere to fly back to: the picture fades where it is.
    ui::ViewAnimation::animate(
        fnd::Seconds(kZoomDuration), fnd::Seconds(0), 0, [imageView] { imageView->setAlpha(0); },
        [self](bool) { self->finishExit(nullptr); });
    return;
  }
  const gfx::Rect target = getFrameInCurrentView(*thumbnail);
  // The thumbnail hides during the flight so the picture lands in its place without a double;
  // finishExit shows it again.
  thumbnail->setHidden(true);
  imageView->setClipsToBounds(true);
  ui::ViewAnimation::animate(
      fnd::Seconds(kZoomDuration), fnd::Seconds(0), 0,
      [imageView, target] {
        // Clears any transform left from zooming so the frame animates exactly to the thumbnail's
        // rect.
        imageView->setTransform(gfx::AffineTransform::identity());
        imageView->setFrame(target);
      },
      [self, thumbnail](bool) { self->finishExit(thumbnail); });
}

// Dismisses without animation because the flight already ran; the completion restores the
// thumbnail and runs the did-exit block, and it captures the controller so it lives until then.
void QLImageBrowserViewController::finishExit(const std::shared_ptr<ui::ImageView>& thumbnail) {
  auto self = sharedAs<QLImageBrowserViewController>();
  dismissViewController(false, [self, thumbnail] {
    if (thumbnail) thumbnail->setHidden(false);
    if (self->didExitBrowserModeBlock_) self->didExitBrowserModeBlock_();
  });
}

// The analytics event is logged before the check, so a tap with no picture yet counts too. A
// negative index, possible from scrolling past the start, is clamped to page 0. The album's answer
// goes to the process-wide block and is dropped when none is installed.
void QLImageBrowserViewController::didClickSaveButton() {
  UMengAnalyticsService::eventWithType(kEventSavePicture);
  auto cell = visibleCellAt(static_cast<std::size_t>(std::max(currentIndex_, 0L)));
  auto image = cell ? cell->imageView()->zoomImageView()->image() : nullptr;
  if (!image) {
    SimLoading::showTips("图片尚未加载完成");
    return;
  }
  ui::SavedPhotosAlbum::writeImage(image, [](const fnd::OptionalError& error) {
    if (const auto& block = imageBrowserSaveResultBlock()) block(error);
  });
}
