/*
 * Shows a list of pictures full screen as pages of a horizontally paged scroll view, building each
 * picture's model lazily from the caller's content and creating page views only for the range
 * currently on screen. Layout passes and scroll callbacks both feed tilePages, which adds and
 * removes pages, and willShowPageAtIndex, which drops images more than one page away from the
 * shown one. A finish notification from a model drives neighbour preloading and the delete and
 * edit buttons. Delete, edit, save and select actions hang off those pages and buttons, and the
 * appear and disappear hooks save and put back the navigation bar and status bar look.
 */
#include "media/SimPhotoBrowser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/util/Image+SimCategory.h"
#include "core/util/SimImageCache.h"
#include "core/util/ViewController+SimCategory.h"
#include "fnd/Log.h"
#include "fnd/Url.h"
#include "fnd/WeakCall.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/SimActionSheet.h"
#include "kit/SimAlertView.h"
#include "kit/SimButton.h"
#include "kit/SimGesturePopNavVC.h"
#include "kit/SimLoading.h"
#include "media/SimImageEditModel.h"
#include "media/SimImageEditorVC.h"
#include "media/SimPhotoModel.h"
#include "media/SimZoomImagelView.h"
#include "photolibrary/Asset.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/SavedPhotosAlbum.h"
#include "ui/Screen.h"
#include "ui/Toolbar.h"
#include "ui/ViewAnimation.h"
#include "ui/Window.h"
#include "webimage/ImageCache.h"
#include "webimage/ImageDownloader.h"

namespace {

constexpr double kToolbarHeight = 44;
constexpr double kCompactToolbarHeight = 32;
constexpr double kFinishFontSize = 15;
// Sets the finish button's title once, so the button can be sized for a title carrying a one-digit
// count. updateFinishButton then sets the real title.
constexpr const char* kFinishSizingTitle = "完成(9)";

// True on a pad; toolbarFrame and viewWillAppear branch on it.
bool photoBrowserOnPad() { return ui::Screen::main().idiom() == ui::UserInterfaceIdiom::Pad; }

}  // namespace

SimPhotoBrowser::SimPhotoBrowser() { setHidesBottomBarWhenPushed(true); }

// The contents must be stored before setCurrentPhotoIndex runs, because it clamps against their
// count. With an empty list, any index would be forced to 0.
SimPhotoBrowser::SimPhotoBrowser(std::vector<Content> contents, std::size_t index) : SimPhotoBrowser() {
  deleteIndex_ = kNoDeleteIndex;
  imageContents_ = std::move(contents);
  setCurrentPhotoIndex(index);
}

SimPhotoBrowser::~SimPhotoBrowser() {
  fnd::log("dealloc");
  // Clears the scroll view's delegate, so the view can no longer call back into a browser that is
  // being destroyed.
  if (pagingScrollView_) pagingScrollView_->setDelegate({});
  // The pictures it showed are big; the pages that wanted them are gone.
  webimage::ImageDownloader::shared().imageCache().clearMemory();
}

std::weak_ptr<SimPhotoBrowser> SimPhotoBrowser::weakSelf() { return sharedAs<SimPhotoBrowser>(); }

// Models --------------------------------------------------------------------------------

std::shared_ptr<SimPhotoModel> SimPhotoBrowser::photoAtIndex(std::size_t index) {
  // Returns null for an out-of-range index, so callers such as loadNeighboursOf can pass index + 1
  // at the end of the list without checking it.
  if (index >= imageContents_.size()) return nullptr;
  // A slot in photoModels_ only exists after reloadData has sized the vector. Before the first
  // layout, models are still built, but they are not cached.
  if (index < photoModels_.size() && photoModels_[index]) return photoModels_[index];
  const Content& content = imageContents_[index];
  std::shared_ptr<SimPhotoModel> model;
  if (auto photo = std::get_if<std::shared_ptr<SimPhotoModel>>(&content)) {
    model = *photo;
  } else if (auto imageView = std::get_if<std::shared_ptr<ui::ImageView>>(&content)) {
    // An image view contributes the image it holds at the time of this call; later changes to that
    // view are not seen.
    if (*imageView) model = SimPhotoModel::photoWithImage((*imageView)->image());
  } else if (auto text = std::get_if<std::string>(&content)) {
    if (auto url = fnd::Url::parse(*text)) model = SimPhotoModel::photoWithURL(std::move(*url));
  } else if (auto image = std::get_if<std::shared_ptr<const gfx::Image>>(&content)) {
    if (*image) model = SimPhotoModel::photoWithImage(*image);
  } else if (auto asset = std::get_if<std::shared_ptr<photolibrary::Asset>>(&content)) {
    if (*asset) {
      // An asset is shown through its URL string; a string that does not parse gives no model.
      if (auto url = fnd::Url::parse((*asset)->url())) model = SimPhotoModel::photoWithURL(std::move(*url));
    }
  } else if (auto record = std::get_if<std::shared_ptr<SimImageEditModel>>(&content)) {
    // An edit record shows its processed image. reloadCurrentPage clears the slot so that a fresh
    // model is built here after an edit.
    if (*record) model = SimPhotoModel::photoWithImage((*record)->processImage());
  }
  // A null model is never cached, so the next call tries to build it again.
  if (model && index < photoModels_.size()) photoModels_[index] = model;
  return model;
}

void SimPhotoBrowser::setZoomScrollViewBgColor(std::optional<gfx::Color> color) {
  zoomScrollViewBgColor_ = std::move(color);
  // Pushes the new colour to pages that already exist; pages made later get it in tilePages.
  for (const auto& page : visiblePages_) page->setZoomScrollViewBgColor(zoomScrollViewBgColor_);
}

void SimPhotoBrowser::reloadData() {
  // Empties every model slot, because indices may have shifted after a deletion.
  photoModels_.assign(imageContents_.size(), nullptr);
  // Clamps the current index into the new list. For example, current 3 with 3 pictures becomes 2;
  // an empty list gives 0.
  if (currentPageIndex_ >= imageContents_.size()) currentPageIndex_ = imageContents_.empty() ? 0 : imageContents_.size() - 1;
  if (!isViewLoaded()) return;
  // Iterates over a copy, because removeFromSuperview changes the subviews list while it is being
  // walked.
  for (const auto& subview : std::vector(pagingScrollView_->subviews())) subview->removeFromSuperview();
  visiblePages_.clear();
  pagingScrollView_->setContentSize(contentSizeForPagingScrollView());
  pagingScrollView_->setContentOffset({static_cast<double>(currentPageIndex_) * pagingScrollView_->bounds().width(), 0});
  tilePages();
  view()->setNeedsLayout();
}

void SimPhotoBrowser::reloadCurrentPage() {
  if (currentPageIndex_ >= photoModels_.size()) return;
  // Dropping the cached model makes photoAtIndex rebuild it from the content, for example an edit
  // record's new processed image.
  photoModels_[currentPageIndex_] = nullptr;
  if (auto page = pageAtIndex(currentPageIndex_)) page->setPhoto(photoAtIndex(currentPageIndex_));
}

// View ----------------------------------------------------------------------------------

void SimPhotoBrowser::viewDidLoad() {
  SimBaseVC::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeAll);
  setExtendedLayoutIncludesOpaqueBars(true);
  view()->setBackgroundColor(gfx::Color::rgb(0, 0, 0));
  view()->setClipsToBounds(true);

  gfx::Rect frame = view()->bounds();
  // Widens the scroll view by kPadding on each side. With a 375-point view it spans x −10 to width
  // 395, and each page sits 10 points inside its 395-point slot, leaving a 20-point gap between
  // pictures.
  frame.origin.x -= kPadding;
  frame.size.width += 2 * kPadding;
  frame = {std::round(frame.origin.x), std::round(frame.origin.y), std::round(frame.size.width),
           std::round(frame.size.height)};
  pagingScrollView_ = std::make_shared<ui::ScrollView>(frame);
  pagingScrollView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  pagingScrollView_->setPagingEnabled(true);
  pagingScrollView_->setShowsHorizontalScrollIndicator(false);
  pagingScrollView_->setShowsVerticalScrollIndicator(false);
  // Passes a weak delegate, so the scroll view does not keep the browser alive.
  pagingScrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedAs<SimPhotoBrowser>()));
  pagingScrollView_->setContentSize(contentSizeForPagingScrollView());
  view()->addSubview(pagingScrollView_);

  auto makeActionButton = [&](const char* imageName, void (SimPhotoBrowser::*action)()) {
    auto button = ui::Button::make(ui::ButtonType::Custom, {0, 0, kActionButtonSide, kActionButtonSide});
    button->setImage(SimImageCache::imageNamed(imageName, true));
    button->addTarget(fnd::weakCall(*this, action), ui::ControlEventTouchUpInside);
    // Starts hidden; updateActionButtons shows it only while the shown picture has a loaded image.
    button->setHidden(true);
    view()->addSubview(button);
    return button;
  };
  if (enableDelete_) deleteButton_ = makeActionButton("icon_browser_delete", &SimPhotoBrowser::clickDeleteBtn);
  if (enableEdit_) editButton_ = makeActionButton("icon_browser_edit", &SimPhotoBrowser::clickEditBtn);
  if (enableSelect_) {
    // Select mode starts with the bars visible. Without it, viewWillAppear hides them.
    showControls(true, false);
    buildSelectBars();
  }

  // The observer holds only a weak reference, so a notification arriving after the browser is gone
  // does nothing. finishToken_ keeps the registration.
  std::weak_ptr<SimPhotoBrowser> weak = weakSelf();
  finishToken_ = fnd::NotificationCenter::defaultCenter().addObserver(
      SimPhotoModel::kFinishNotification, nullptr, [weak](const fnd::Notification& n) {
        auto self = weak.lock();
        if (self) self->photoDidFinishLoading(n.object);
      });
}

void SimPhotoBrowser::buildSelectBars() {
  toolbar_ = std::make_shared<ui::Toolbar>(toolbarFrame());
  toolbar_->setTintColor(gfx::Color::whiteColor());
  toolbar_->setBarStyle(ui::BarStyle::BlackTranslucent);
  toolbar_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
  toolbar_->setBackgroundColor(gfx::Color::rgb(55, 55, 55));

  finishButton_ = ui::Button::make(ui::ButtonType::Custom);
  finishButton_->titleLabel()->setFont(gfx::Font::systemFont(kFinishFontSize));
  finishButton_->setTitleColor(gfx::Color::whiteColor());
  finishButton_->setTitleColor(gfx::Color::rgb(153, 153, 153), ui::ControlStateDisabled);
  finishButton_->setBackgroundImage(imageWithColor(gfx::Color::rgb(70, 183, 137)));
  finishButton_->setBackgroundImage(imageWithColor(gfx::Color::rgb(231, 231, 231)), ui::ControlStateDisabled);
  finishButton_->layer()->setCornerRadius(2);
  finishButton_->setClipsToBounds(true);
  finishButton_->addTarget(fnd::weakCall(*this, &SimPhotoBrowser::doFinishSelect), ui::ControlEventTouchUpInside);
  finishButton_->setTitle(kFinishSizingTitle);
  // Sizes the button to the placeholder title, then pads it by 10 points in each direction.
  finishButton_->sizeToFit();
  gfx::Rect frame = finishButton_->frame();
  frame.size.width += 10;
  frame.size.height += 10;
  finishButton_->setFrame(frame);
  toolbar_->setItems({ui::BarButtonItem::systemItem(ui::BarButtonSystemItem::FlexibleSpace),
                      std::make_shared<ui::BarButtonItem>(finishButton_)});
  view()->addSubview(toolbar_);

  selectButton_ = std::make_shared<SimButton>();
  selectButton_->setImage(SimImageCache::imageNamed("ImageSelectedOff", true));
  selectButton_->setImage(SimImageCache::imageNamed("ImageSelectedOn", true), ui::ControlStateSelected);
  selectButton_->sizeToFit();
  selectButton_->addTarget(fnd::weakCall(*this, &SimPhotoBrowser::selecteBtnClick), ui::ControlEventTouchUpInside);
  navigationItem()->setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(selectButton_));
}

gfx::Rect SimPhotoBrowser::toolbarFrame() const {
  // Before the view loads, the bounds are empty. That counts as portrait, giving a 44-point bar at
  // y −44.
  const gfx::Rect bounds = viewIfLoaded() ? viewIfLoaded()->bounds() : gfx::Rect{};
  const bool landscape = bounds.width() > bounds.height();
  // Phones in landscape get the 32-point bar; pads and portrait get 44.
  const double height = photoBrowserOnPad() || !landscape ? kToolbarHeight : kCompactToolbarHeight;
  return {0, bounds.height() - height, bounds.width(), height};
}

void SimPhotoBrowser::viewDidLayoutSubviews() {
  SimBaseVC::viewDidLayoutSubviews();
  // Runs reloadData once, on the first layout pass, when the scroll view has real bounds; content
  // size and page frames are measured against them.
  if (!modelsMade_) {
    modelsMade_ = true;
    reloadData();
  }
  layoutVisiblePages();
  layoutActionButtons();
}

void SimPhotoBrowser::layoutActionButtons() {
  const gfx::Rect bounds = view()->bounds();
  const double y = bounds.height() - kActionButtonBottomMargin - kActionButtonSide;
  const double middle = bounds.midX();
  // With both buttons present, they sit 60 points apart around the centre. For a midX of 187.5,
  // delete is at x 217.5 and edit at x 107.5.
  if (deleteButton_ && editButton_) {
    deleteButton_->setFrame({middle + kActionButtonCentreOffset, y, kActionButtonSide, kActionButtonSide});
    editButton_->setFrame({middle - kActionButtonCentreOffset - kActionButtonSide, y, kActionButtonSide, kActionButtonSide});
    return;
  }
  for (const auto& button : {deleteButton_, editButton_}) {
    // A lone button is centred: x = midX − 25.
    if (button) button->setFrame({middle - kActionButtonSide / 2, y, kActionButtonSide, kActionButtonSide});
  }
}

// Pages ---------------------------------------------------------------------------------

gfx::Size SimPhotoBrowser::contentSizeForPagingScrollView() const {
  const gfx::Rect bounds = pagingScrollView_->bounds();
  return {bounds.width() * static_cast<double>(imageContents_.size()), bounds.height()};
}

gfx::Rect SimPhotoBrowser::pageFrameForIndex(std::size_t index) const {
  const gfx::Rect bounds = pagingScrollView_->bounds();
  // Each page is the full slot minus kPadding at both ends. For a slot width of 395, page 2 starts
  // at x 800 and is 375 wide.
  return {static_cast<double>(index) * bounds.width() + kPadding, 0, bounds.width() - 2 * kPadding, bounds.height()};
}

std::shared_ptr<SimZoomImagelView> SimPhotoBrowser::pageAtIndex(std::size_t index) const {
  // Linear search; visiblePages_ holds only the few pages in the visible range.
  for (const auto& page : visiblePages_) {
    if (page->index() == index) return page;
  }
  return nullptr;
}

void SimPhotoBrowser::tilePages() {
  const gfx::Rect visible = pagingScrollView_->bounds();
  const double width = visible.width();
  // With no pictures, or before the scroll view has a width, every page is dropped and none is
  // made.
  if (imageContents_.empty() || width <= 0) {
    for (const auto& page : visiblePages_) page->removeFromSuperview();
    visiblePages_.clear();
    return;
  }
  const long last = static_cast<long>(imageContents_.size()) - 1;
  // Shrinking the range by the 20-point gap keeps a page that only shows its padding from
  // counting. For width 395 at offset 592.5: first = floor(612.5 / 395) = 1 and end = floor(966.5
  // / 395) = 2. At offset 0, both are 0.
  const long first = std::clamp(static_cast<long>(std::floor((visible.minX() + 2 * kPadding) / width)), 0L, last);
  const long end = std::clamp(static_cast<long>(std::floor((visible.maxX() - 2 * kPadding - 1) / width)), 0L, last);
  char line[64];
  std::snprintf(line, sizeof line, "iFirstIndex:%ld, iLastIndex:%ld", first, end);
  fnd::log(line);

  // Removes pages outside [first, end] from the view and from visiblePages_ in a single pass.
  std::erase_if(visiblePages_, [&](const std::shared_ptr<SimZoomImagelView>& page) {
    const long index = static_cast<long>(page->index());
    if (index >= first && index <= end) return false;
    page->removeFromSuperview();
    return true;
  });
  std::weak_ptr<SimPhotoBrowser> weak = weakSelf();
  for (long index = first; index <= end; ++index) {
    // Pages already on screen are kept as they are; only missing indices get a new view.
    if (pageAtIndex(static_cast<std::size_t>(index))) continue;
    auto page = SimZoomImagelView::make();
    page->setZoomScrollViewBgColor(zoomScrollViewBgColor_);
    // Both page callbacks capture the browser weakly, so pages do not keep it alive.
    page->setSinglTap([weak](SimZoomImagelView&, ui::GestureRecognizer&) {
      if (auto self = weak.lock()) self->singleTapOnImageView();
    });
    page->setLongPress([weak](SimZoomImagelView& pressed, ui::GestureRecognizer&) {
      if (auto self = weak.lock()) self->longOnImageView(pressed);
    });
    visiblePages_.push_back(page);
    page->setFrame(pageFrameForIndex(static_cast<std::size_t>(index)));
    page->setIndex(static_cast<std::size_t>(index));
    page->setPhoto(photoAtIndex(static_cast<std::size_t>(index)));
    pagingScrollView_->addSubview(page);
  }
}

void SimPhotoBrowser::layoutVisiblePages() {
  // Saves the index first. If setting the content size or offset fires scrollViewDidScroll, that
  // recomputes currentPageIndex_ from an offset measured against the old size; the saved value is
  // then used and written back.
  const std::size_t current = currentPageIndex_;
  for (const auto& page : visiblePages_) page->setFrame(pageFrameForIndex(page->index()));
  // Zoom limits are recomputed only when the view's bounds change, for example on rotation, so
  // ordinary layout passes leave the user's zoom alone.
  if (view()->bounds() != previousLayoutBounds_) {
    for (const auto& page : visiblePages_) page->setMaxMinZoomScalesForCurrentBounds();
    previousLayoutBounds_ = view()->bounds();
  }
  pagingScrollView_->setContentSize(contentSizeForPagingScrollView());
  pagingScrollView_->setContentOffset({static_cast<double>(current) * pagingScrollView_->bounds().width(), 0});
  willShowPageAtIndex(current);
  currentPageIndex_ = current;
}

void SimPhotoBrowser::willShowPageAtIndex(std::size_t index) {
  if (imageContents_.empty()) {
    updateActionButtons(nullptr);
    return;
  }
  // With two or more pictures, every model more than one page from the shown one unloads its image
  // and leaves its slot. For index 3, only slots 2, 3 and 4 survive.
  if (imageContents_.size() >= 2) {
    for (std::size_t other = 0; other < photoModels_.size(); ++other) {
      const std::size_t distance = other > index ? other - index : index - other;
      if (distance <= 1 || !photoModels_[other]) continue;
      photoModels_[other]->unloadImage();
      photoModels_[other] = nullptr;
    }
  }
  if (enableSelect_ && selectButton_) selectButton_->setSelected(photoIsSelectedAtIndex(index));
  if (willShowPageIndex_) willShowPageIndex_(*this, index);
  auto model = photoAtIndex(index);
  // Neighbours start loading only once the shown picture has its image. Otherwise
  // photoDidFinishLoading starts them when it arrives.
  if (model && model->loadedImage()) loadNeighboursOf(index);
  // Recording the index stops scrollViewDidScroll from repeating this work on every scroll
  // callback within the same page.
  previousPageIndex_ = index;
  updateActionButtons(model);
}

void SimPhotoBrowser::loadNeighboursOf(std::size_t index) {
  auto load = [this](std::size_t neighbour) {
    auto model = photoAtIndex(neighbour);
    if (model && !model->loadedImage()) model->tryLoadImage();
  };
  // Skips the left neighbour at index 0 to avoid size_t wrap-around. The right neighbour past the
  // end gets a null model and is skipped.
  if (index > 0) load(index - 1);
  load(index + 1);
}

void SimPhotoBrowser::updateActionButtons(const std::shared_ptr<SimPhotoModel>& model) {
  // Delete and edit act only on a picture that is actually loaded, so they are hidden otherwise.
  const bool hidden = !model || !model->loadedImage();
  if (deleteButton_) deleteButton_->setHidden(hidden);
  if (editButton_) editButton_->setHidden(hidden);
}

void SimPhotoBrowser::photoDidFinishLoading(const void* model) {
  for (const auto& page : std::vector(visiblePages_)) {
    // Matches the notification's object against each page's model by address; a model with no page
    // on screen is ignored.
    if (!page->photo() || page->photo().get() != model) continue;
    const auto shown = page->photo();
    if (shown->loadedImage()) loadNeighboursOf(page->index());
    // Only the current page's finish updates the buttons; a neighbour finishing leaves them alone.
    if (page->index() == currentPageIndex_) updateActionButtons(shown);
    return;
  }
}

// Scrolling -----------------------------------------------------------------------------

void SimPhotoBrowser::setCurrentPhotoIndex(std::size_t index) {
  const std::size_t count = imageContents_.size();
  // Clamps to the last picture; for example, index 9 with 4 pictures gives 3.
  currentPageIndex_ = count == 0 ? 0 : std::min(index, count - 1);
  if (!isViewLoaded()) return;
  pagingScrollView_->setContentOffset({static_cast<double>(currentPageIndex_) * pagingScrollView_->bounds().width(), 0});
  // Before the view has appeared, only the offset is set; tiling waits for layout.
  if (bViewAppear()) tilePages();
}

void SimPhotoBrowser::jumpToPageAtIndex(std::size_t index, bool animated) {
  if (index >= imageContents_.size() || !isViewLoaded()) return;
  pagingScrollView_->setContentOffset({static_cast<double>(index) * pagingScrollView_->bounds().width(), 0}, animated);
}

void SimPhotoBrowser::showPreviousPhotoAnimated(bool animated) {
  // Guards index 0, since subtracting from it would wrap around.
  if (currentPageIndex_ > 0) jumpToPageAtIndex(currentPageIndex_ - 1, animated);
}

// Past the end, jumpToPageAtIndex does nothing.
void SimPhotoBrowser::showNextPhotoAnimated(bool animated) { jumpToPageAtIndex(currentPageIndex_ + 1, animated); }

void SimPhotoBrowser::scrollViewDidScroll(ui::ScrollView& scrollView) {
  // Scroll callbacks before the view appears, such as the offset setting during viewDidLoad and
  // layout, neither tile nor change the page.
  if (!bViewAppear() || imageContents_.empty()) return;
  tilePages();
  const double width = scrollView.bounds().width();
  if (width <= 0) return;
  const long last = static_cast<long>(imageContents_.size()) - 1;
  const auto index = static_cast<std::size_t>(
      std::clamp(static_cast<long>(std::floor(scrollView.bounds().midX() / width)), 0L, last));
  currentPageIndex_ = index;
  if (index != previousPageIndex_) willShowPageAtIndex(index);
}

void SimPhotoBrowser::scrollViewDidEndScrollingAnimation(ui::ScrollView&) {
  // Only a scroll started by deleteCurrentPhoto has a pending index to remove.
  if (deleteIndex_ == kNoDeleteIndex) return;
  const auto index = static_cast<std::size_t>(deleteIndex_);
  deleteIndex_ = kNoDeleteIndex;
  // The picture scrolled to stays shown once the list closes up behind it.
  if (index < currentPageIndex_) --currentPageIndex_;
  deletePhotoAtIndex(index);
}

// Bars ----------------------------------------------------------------------------------

void SimPhotoBrowser::viewWillAppear(bool animated) {
  SimBaseVC::viewWillAppear(animated);
  if (auto navigation = navigationController()) {
    const auto& bar = navigation->navigationBar();
    // Only a browser that is not the stack's root saves and later puts back the bar look.
    const bool isRoot = !navigation->viewControllers().empty() && navigation->viewControllers().front().get() == this;
    // Saved once: a screen presented over the browser brings it back with its own look on.
    if (!isRoot && !savedBarLook_) {
      auto look = bar->look();
      look.hidden = navigation->isNavigationBarHidden();
      savedBarLook_ = look;
    }
    // Shows the bar here so that showControls can animate it in and out afterwards.
    navigation->setNavigationBarHidden(false, animated);
    styleNavigationBar();
  }
  if (!photoBrowserOnPad()) {
    // The status bar style is saved on phones only; pads keep their style untouched.
    if (!savedStatusBarStyle_) savedStatusBarStyle_ = ui::Application::shared().statusBarStyle();
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::LightContent, animated);
  }
  if (enableSelect_) {
    updateFinishButton();
  } else {
    // Without select mode, the bars and status bar are hidden immediately, before the browser
    // shows.
    showControls(false, false);
  }
}

void SimPhotoBrowser::styleNavigationBar() {
  const auto& bar = navigationController()->navigationBar();
  const auto background = imageWithColor(gfx::Color::rgb(55, 55, 55));
  bar->setTintColor(gfx::Color::whiteColor());
  // Clears any tint left by the previous screen, so only the 55-grey background image colours the
  // bar.
  bar->setBarTintColor(std::nullopt);
  bar->setShadowImage(gfx::Image::empty());
  bar->setTranslucent(true);
  bar->setBarStyle(ui::BarStyle::BlackTranslucent);
  bar->setBackgroundImage(background, ui::BarMetrics::Default);
  bar->setBackgroundImage(background, ui::BarMetrics::Compact);
}

void SimPhotoBrowser::viewWillDisappear(bool animated) {
  SimBaseVC::viewWillDisappear(animated);
  // Brings the status bar and bars back before leaving, so the next screen does not inherit them
  // hidden.
  showControls(true, false);
  auto navigation = navigationController();
  const auto& stack = navigation ? navigation->viewControllers() : std::vector<std::shared_ptr<ui::ViewController>>{};
  // Popped means the browser is no longer in the stack. A screen pushed on top keeps the saved
  // look until the browser itself is popped.
  const bool popped = navigation && std::find(stack.begin(), stack.end(), sharedAs<ui::ViewController>()) == stack.end();
  if (popped && savedBarLook_) {
    navigation->navigationBar()->setLook(*savedBarLook_);
    navigation->setNavigationBarHidden(savedBarLook_->hidden, false);
    savedBarLook_.reset();
  }
  // The status bar style is put back at every disappearance and forgotten, so the next
  // viewWillAppear saves it afresh.
  if (savedStatusBarStyle_) {
    ui::Application::shared().setStatusBarStyle(*savedStatusBarStyle_, animated);
    savedStatusBarStyle_.reset();
  }
}

void SimPhotoBrowser::showControls(bool show, bool animated) {
  // An empty list keeps the controls shown, so there is always a way out.
  controlsShown_ = show || imageContents_.empty();
  const bool shown = controlsShown_;
  auto& application = ui::Application::shared();
  application.setStatusBarHidden(!shown, animated);
  auto navigation = navigationController();
  std::shared_ptr<ui::NavigationBar> bar = navigation ? navigation->navigationBar() : nullptr;
  gfx::Rect barFrame = bar ? bar->frame() : gfx::Rect{};
  // Shown, the navigation bar sits just under the status bar; hidden, it moves above the screen by
  // its own height.
  barFrame.origin.y = shown ? application.statusBarFrame().height() : -barFrame.height();
  gfx::Rect toolFrame = toolbarFrame();
  // The hidden toolbar slides down below the bottom edge by its own height.
  if (!shown) toolFrame.origin.y += toolFrame.height();
  auto toolbar = toolbar_;
  // Captures copies of the frames and views, so the animation block does not touch the browser.
  auto apply = [=] {
    if (bar) {
      bar->setAlpha(shown ? 1 : 0);
      bar->setFrame(barFrame);
    }
    if (toolbar) toolbar->setFrame(toolFrame);
  };
  std::weak_ptr<ui::NavigationController> weakNavigation = navigation;
  // The bar's hidden flag is only set after the slide finishes, so the slide stays visible. The
  // weak reference skips it if the navigation controller is already gone.
  auto finish = [weakNavigation, shown](bool) {
    if (auto nav = weakNavigation.lock()) nav->setNavigationBarHidden(!shown, false);
  };
  // Without animation, the frames are set at once and the hidden flag right after.
  if (!animated) {
    ui::ViewAnimation::performWithoutAnimation(apply);
    finish(true);
    return;
  }
  ui::ViewAnimation::animate(fnd::Seconds(kBarsDuration), fnd::Seconds(0), ui::ViewAnimationOptionBeginFromCurrentState,
                             apply, finish);
}

void SimPhotoBrowser::singleTapOnImageView() {
  if (enableSelect_) {
    // In select mode, a tap toggles the bars; otherwise a tap closes the browser.
    showControls(!controlsShown_, true);
  } else {
    doQuitVC();
  }
}

// Select mode ---------------------------------------------------------------------------

bool SimPhotoBrowser::photoIsSelectedAtIndex(std::size_t index) {
  if (!enableSelect_ || !isSelectedForIndex_) return false;
  return isSelectedForIndex_(*this, index);
}

void SimPhotoBrowser::setPhotoSelected(bool selected, std::size_t index) {
  if (enableSelect_ && selectedStatusChanged_) selectedStatusChanged_(*this, index, selected);
}

void SimPhotoBrowser::selecteBtnClick() {
  const bool wanted = !selectButton_->isSelected();
  // With no change block, every request is accepted. Otherwise the button follows only when the
  // block reports a change.
  const bool changed = selectedStatusChanged_ ? selectedStatusChanged_(*this, currentPageIndex_, wanted) : true;
  if (changed) selectButton_->setSelected(wanted);
  updateFinishButton();
}

void SimPhotoBrowser::updateFinishButton() {
  if (!finishButton_) return;
  // With no count block, the count is 0, which disables the button.
  const long count = allSelectCount_ ? allSelectCount_(*this) : 0;
  finishButton_->setEnabled(count > 0);
  finishButton_->setTitle(count > 0 ? "完成(" + std::to_string(count) + ")" : "完成");
}

void SimPhotoBrowser::doFinishSelect() { doQuitVC(); }

// Closing, deleting, editing, saving ------------------------------------------------------

void SimPhotoBrowser::doQuitVC() {
  // The block may drop the caller's last reference.
  auto keep = sharedAs<SimPhotoBrowser>();
  // The finish block runs before the browser leaves, and it is told whether anything was deleted
  // or edited.
  if (didFinishBrowser_) didFinishBrowser_(*this, changed_);
  auto navigation = navigationController();
  // Alone or at the root of a stack, the browser is dismissed; otherwise it is popped.
  if (!navigation || navigation->viewControllers().size() < 2) {
    dismissViewController(true);
  } else {
    doPopBack(*this);
  }
}

void SimPhotoBrowser::clickDeleteBtn() {
  std::weak_ptr<SimPhotoBrowser> weak = weakSelf();
  SimAlertView::initWithTitle("删除", "确认要删除这张图片吗?", {"取消", "确认"}, [weak](int index) {
    auto self = weak.lock();
    // Button 1 is the second title in the list, the confirm one; button 0 cancels.
    if (self && index == 1) self->deleteCurrentPhoto();
  })->show();
}

void SimPhotoBrowser::deleteCurrentPhoto() {
  const std::size_t count = imageContents_.size();
  if (count == 0) {
    doQuitVC();
    return;
  }
  const std::size_t index = currentPageIndex_;
  if (index >= count) return;
  auto model = index < photoModels_.size() ? photoModels_[index] : nullptr;
  // Only a loaded picture can be deleted, matching when the delete button is shown.
  if (!model || !model->loadedImage()) return;
  // Deleting the only picture closes the browser straight away, since no page is left to scroll
  // to.
  if (count == 1) {
    deletePhotoAtIndex(index);
    doQuitVC();
    return;
  }
  // Removal waits until the scroll to a neighbour ends, so the user sees the next picture slide in
  // first. scrollViewDidEndScrollingAnimation finishes it.
  deleteIndex_ = static_cast<long>(index);
  // Scrolls to the next picture, or to the previous one when deleting the last.
  jumpToPageAtIndex(index + 1 < count ? index + 1 : index - 1, true);
}

void SimPhotoBrowser::deletePhotoAtIndex(std::size_t index) {
  if (index >= imageContents_.size()) return;
  changed_ = true;
  if (enableEdit_) {
    // An edit record's stored files are cleaned up only when editing is on.
    if (auto record = std::get_if<std::shared_ptr<SimImageEditModel>>(&imageContents_[index]); record && *record) {
      // The photo leaves the list either way; a kept original left behind costs disk only.
      if (auto error = (*record)->cleanup()) fnd::log("SimPhotoBrowser: " + error->description);
    }
  }
  imageContents_.erase(imageContents_.begin() + static_cast<std::ptrdiff_t>(index));
  // reloadData rebuilds every model slot and page, because the indices after the erased picture
  // have all shifted down.
  reloadData();
}

void SimPhotoBrowser::clickEditBtn() {
  const std::size_t index = currentPageIndex_;
  if (index >= imageContents_.size()) return;
  auto model = index < photoModels_.size() ? photoModels_[index] : nullptr;
  auto record = std::get_if<std::shared_ptr<SimImageEditModel>>(&imageContents_[index]);
  // Editing needs a loaded picture whose content is an edit record, the same cases in which the
  // edit button is meant to be usable.
  if (!model || !model->loadedImage() || !record || !*record) return;
  auto editor = std::make_shared<SimImageEditorVC>(*record);
  std::weak_ptr<SimPhotoBrowser> weak = weakSelf();
  // The callback holds the record itself and the browser weakly; a cancelled edit changes nothing.
  editor->setFinishEdit([weak, edited = *record](SimImageEditorVC&, bool done) {
    auto self = weak.lock();
    if (!self || !done) return;
    self->changed_ = true;
    // The edit shows and is sent either way; without the kept original only a later return
    // to it is lost.
    if (auto error = edited->tryUpdateEditStatus()) fnd::log("SimPhotoBrowser: " + error->description);
    self->reloadCurrentPage();
  });
  presentViewController(std::make_shared<SimGesturePopNavVC>(editor), true);
}

void SimPhotoBrowser::longOnImageView(SimZoomImagelView& page) {
  const auto& model = page.photo();
  // Saving is offered only when enabled, the picture is loaded and the view is in a window to show
  // the sheet in.
  if (!enableSave_ || !model || !model->loadedImage()) return;
  auto window = view()->window();
  if (!window) return;
  // Takes the image now, so the picture saved is the one that was pressed, even if its model
  // unloads before the tap.
  std::shared_ptr<const gfx::Image> image = model->loadedImage();
  std::weak_ptr<SimPhotoBrowser> weak = weakSelf();
  auto sheet = SimActionSheet::initWithTitle(std::nullopt);
  sheet->setTotalBtnCount([] { return 1; });
  sheet->setBtnTitleForIndex([](long) { return std::string(kSaveTitle); });
  // The sheet has one button, so any index means save.
  sheet->setClickOnIndex([weak, image](long) {
    if (auto self = weak.lock()) self->saveImage(image);
  });
  sheet->showInView(window);
}

void SimPhotoBrowser::saveImage(std::shared_ptr<const gfx::Image> image) {
  // The result callback does not touch the browser, so it works even after the browser has gone.
  ui::SavedPhotosAlbum::writeImage(std::move(image), [](const fnd::OptionalError& error) {
    // A failure carries the error picture: a tick beside "保存失败" would tell the parent
    // the opposite of the words.
    if (error) {
      SimLoading::showLoadingType(2, "保存失败");
    } else {
      SimLoading::showLoadingType(1, "已保存到相册");
    }
  });
}
