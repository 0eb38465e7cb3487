/*
 * Runs the picture editor screen: a zoomable image area above a four-button menu, with each tap
 * routed through clickMenuBtn to the shared edit record. "原图" restores the original. "增强" runs the
 * blur-division filter on the main queue once a loading overlay is up. "裁剪" and "旋转" start a tool
 * that owns the screen until applyEditStatus or cancelEditStatus clears it. Each edit sets its bit
 * in the record's type (1 enhance, 2 tool) and stores the processed picture, which the image view
 * then shows. Layout work is queued on the main queue through weak references, so a released
 * screen skips it.
 */
#include "media/SimImageEditorVC.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "core/util/BarButtonItem+SimCategory.h"
#include "core/util/SimImageCache.h"
#include "core/util/ViewController+SimCategory.h"
#include "fnd/Clock.h"
#include "fnd/Log.h"
#include "fnd/RunLoop.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "imagefilters/ArgbBuffer.h"
#include "imagefilters/ImageFilterModule.h"
#include "kit/SimAlertView.h"
#include "kit/SimLoading.h"
#include "media/Image+Utility.h"
#include "media/PixClippingTool.h"
#include "media/PixImageToolBase.h"
#include "media/PixRotateTool.h"
#include "media/SimImageEditModel.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/GestureRecognizer.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ScrollView.h"
#include "ui/ViewAnimation.h"

namespace {

// These tags find the buttons in menuButtons_ and pick the case in clickMenuBtn, so they must stay
// distinct.
constexpr int kOriginalTag = 10;
constexpr int kEnhanceTag = 11;
constexpr int kCropTag = 12;
constexpr int kRotateTag = 13;
constexpr double kEnhanceBlurRadius = 50;
constexpr fnd::Seconds kMenuSlideDuration{0.3};

struct EditorMenuEntry {
  int tag;
  const char* title;
  const char* normal;
  const char* highlighted;
  const char* selected;  // nullptr: no selected state
};

// Index order is placement order: setupMenuViews pairs entry i with xs[i], putting the first two
// left of the separator and the last two right of it.
const EditorMenuEntry kEditorMenu[] = {
    {kOriginalTag, "原图", "icon_original_normal", "icon_original_selected", "icon_original_selected"},
    {kEnhanceTag, "增强", "icon_adjustment_normal", "icon_adjustment_selected", "icon_adjustment_selected"},
    {kCropTag, "裁剪", "icon_crop", "icon_crop_highlighted", nullptr},
    {kRotateTag, "旋转", "icon_rotate", "icon_rotate_highlighted", nullptr},
};

std::shared_ptr<const gfx::Image> editorPicture(const char* name) { return SimImageCache::imageNamed(name, true); }

}  // namespace

// The record is shared with the caller, so edits applied here stay visible after the editor is
// gone.
SimImageEditorVC::SimImageEditorVC(std::shared_ptr<SimImageEditModel> editModel) : editModel_(std::move(editModel)) {}

SimImageEditorVC::~SimImageEditorVC() { fnd::log("dealloc"); }

std::weak_ptr<SimImageEditorVC> SimImageEditorVC::weakSelf() {
  // Valid only once a shared_ptr owns the editor; shared_from_this cannot be used before that.
  return std::static_pointer_cast<SimImageEditorVC>(shared_from_this());
}

void SimImageEditorVC::viewDidLoad() {
  SimBaseVC::viewDidLoad();
  if (title().empty()) setTitle("编辑");
  auto root = view();
  root->setBackgroundColor(gfx::Color::whiteColor());
  setAutomaticallyAdjustsScrollViewInsets(false);
  if (auto nav = navigationController()) nav->interactivePopGestureRecognizer()->setEnabled(false);
  const double W = root->bounds().width(), H = root->bounds().height();

  // Starts 5 below the top and leaves kMenuHeight + 10 below it; this is the same height, H - 60,
  // that viewDidLayoutSubviews sets later.
  scrollView_ = std::make_shared<ui::ScrollView>(gfx::Rect(0, 5, W, H - kMenuHeight - 10));
  scrollView_->setBackgroundColor(gfx::Color::clear());
  scrollView_->setDelegate(sharedAs<SimImageEditorVC>());
  root->addSubview(scrollView_);

  // The height of 10 is temporary; resetImageViewFrame later gives the bounds the picture's size.
  imageView_ = std::make_shared<ui::ImageView>(gfx::Rect(0, 0, W, 10));
  imageView_->setCenter({scrollView_->bounds().width() / 2, scrollView_->bounds().height() / 2});
  imageView_->setImage(editModel_->processImage());
  scrollView_->addSubview(imageView_);

  menuView_ = std::make_shared<ui::View>(gfx::Rect(0, scrollView_->frame().maxY() + 5, W, kMenuHeight));
  menuView_->setBackgroundColor(gfx::Color::rgb(55, 55, 55));
  root->addSubview(menuView_);
  setupMenuViews();

  // Menu and bar are set for browsing first; restoreImageView then sizes the picture on a later
  // queue turn, and the button states reflect the record's type.
  updateMenuPositionWithEditting(false);
  updateNavBarItemWithEditting(false);
  restoreImageView();
  updateEffectBtnStatus();
}

void SimImageEditorVC::viewDidLayoutSubviews() {
  SimBaseVC::viewDidLayoutSubviews();
  // Layout can run before viewDidLoad has built the views.
  if (!scrollView_) return;
  const gfx::Rect b = view()->bounds();
  gfx::Rect area = scrollView_->frame();
  area.size.height = b.height() - 60;
  scrollView_->setFrame(area);
  // While a tool is current the menu stays out of sight below the view.
  gfx::Rect menu = menuView_->frame();
  menu.origin.y = currentTool_ ? b.height() : area.maxY() + 5;
  menuView_->setFrame(menu);
  // The area's height follows the view's, so the picture is centred again.
  centreImageView();
}

void SimImageEditorVC::setupMenuViews() {
  const double W = menuView_->bounds().width();
  auto separator = std::make_shared<ui::View>(gfx::Rect(W / 2 - 1, 3, 1, 44));
  separator->setBackgroundColor(gfx::Color::rgb(112, 112, 112));
  menuView_->addSubview(separator);
  // With W = 320: m = 20 and b = (160 - 40) / 2 = 60, so the buttons sit at x 20, 80, 180 and 240,
  // each 60 wide, around the separator at 159.
  const double m = W / 16;
  const double b = (W / 2 - 2 * m) / 2;
  const double xs[4] = {m, m + b, m + W / 2, m + b + W / 2};
  // Buttons hold only a weak reference, so the menu does not keep the editor alive.
  std::weak_ptr<SimImageEditorVC> weak = weakSelf();
  for (int i = 0; i < 4; ++i) {
    const EditorMenuEntry& entry = kEditorMenu[i];
    auto button = ui::Button::make(ui::ButtonType::Custom, gfx::Rect(xs[i], 0, b, kMenuHeight));
    button->setBackgroundColor(gfx::Color::clear());
    button->setTitle(entry.title);
    button->titleLabel()->setFont(gfx::Font::systemFont(10));
    button->titleLabel()->setTextAlignment(gfx::TextAlignment::Center);
    button->setTitleEdgeInsets(gfx::EdgeInsets{34, -44, 0, -23});
    button->setImageEdgeInsets(gfx::EdgeInsets{-8, 0, 0, -22});
    button->setTitleColor(gfx::Color::whiteColor());
    button->setTitleColor(gfx::Color::rgb(100, 220, 220), ui::ControlStateHighlighted);
    button->setTitleColor(gfx::Color::rgb(100, 220, 220), ui::ControlStateSelected);
    button->setImage(editorPicture(entry.normal));
    button->setImage(editorPicture(entry.highlighted), ui::ControlStateHighlighted);
    // Only original and enhance show a selected state; crop and rotate have none.
    if (entry.selected) {
      button->setImage(editorPicture(entry.selected), ui::ControlStateSelected);
      button->setImage(editorPicture(entry.normal), ui::ControlStateSelected | ui::ControlStateHighlighted);
    }
    button->setTag(entry.tag);
    // The tag is copied so the lambda does not refer to the table entry.
    const int tag = entry.tag;
    button->addTarget([weak, tag](ui::Control&, const ui::Event*) {
      if (auto self = weak.lock()) self->clickMenuBtn(tag);
    }, ui::ControlEventTouchUpInside);
    menuView_->addSubview(button);
    menuButtons_.push_back(button);
  }
}

// A linear search; it returns null before setupMenuViews has run.
std::shared_ptr<ui::Button> SimImageEditorVC::menuButton(int tag) const {
  for (const auto& button : menuButtons_) {
    if (button->tag() == tag) return button;
  }
  return nullptr;
}

void SimImageEditorVC::updateEffectBtnStatus() {
  const long type = editModel_->editType();
  if (auto original = menuButton(kOriginalTag)) {
    // Type 3 selects enhance but not original; type 2 selects neither.
    original->setSelected(type == 0);
    // A selected button ignores touches, so a second "原图", or "增强" while bit 1 is set, does
    // nothing.
    original->setUserInteractionEnabled(!original->isSelected());
  }
  if (auto enhance = menuButton(kEnhanceTag)) {
    enhance->setSelected((type & 1) != 0);
    enhance->setUserInteractionEnabled(!enhance->isSelected());
  }
}

void SimImageEditorVC::clickMenuBtn(int tag) {
  switch (tag) {
    case kOriginalTag: {
      // Renames the record to its base name.
      editModel_->setEditType(0);
      // With no held original this decodes the kept file; if that fails, the view and the record
      // both get null.
      auto original = editModel_->orignalImage();
      imageView_->setImage(original);
      editModel_->setProcessImage(original);
      // Both are queued, so the frame is reset before the zoom, in that order.
      resetImageViewFrame();
      resetZoomScaleWithAnimate(true);
      updateEffectBtnStatus();
      break;
    }
    case kEnhanceTag:
      // Turned off at once so a tap during the delayed work cannot start a second run;
      // updateEffectBtnStatus keeps it off since bit 1 is now set.
      if (auto enhance = menuButton(kEnhanceTag)) enhance->setUserInteractionEnabled(false);
      // The OR keeps an earlier tool edit: 2 becomes 3.
      editModel_->setEditType(editModel_->editType() | 1);
      // Works on the shown picture, so it applies on top of any crop or rotation.
      doEnhance();
      updateEffectBtnStatus();
      break;
    case kCropTag:
      beginToolWithClass(PixClippingTool::toolClass());
      break;
    case kRotateTag:
      beginToolWithClass(PixRotateTool::toolClass());
      break;
    default:
      break;
  }
}

void SimImageEditorVC::doEnhance() {
  auto root = view();
  SimLoading::showOverlayLoadingInView(root);
  std::weak_ptr<SimImageEditorVC> weak = weakSelf();
  // A moment later, so the overlay is on screen before the work holds the main thread.
  fnd::mainQueue().after(fnd::Seconds(0.001), [weak] {
    auto self = weak.lock();
    if (!self) return;
    if (auto shown = self->imageView_->image()) {
      auto enhanced = enhancedImage(*shown);
      // A null result leaves both the shown picture and the record's picture as they were.
      if (enhanced) {
        self->imageView_->setImage(enhanced);
        self->editModel_->setProcessImage(enhanced);
      }
    }
    // Runs in every case, including when no picture was shown or the filter failed.
    SimLoading::dismissInView(self->view());
  });
}

// The filters read a stored bitmap at one pixel a point. A photo that already is one is read in
// place: drawing it upright would only copy it, and at camera size that copy's fresh memory
// costs more than the filtering. The contrast at factor 1 that ends the chain leaves every
// colour as it is, so it is not run.
std::shared_ptr<gfx::Image> SimImageEditorVC::enhancedImage(const gfx::Image& image) {
  if (image.orientation() == gfx::ImageOrientation::Up && image.scale() == 1) {
    return imagefilters::imageFilterModule().divideByGaussianBlur(image, kEnhanceBlurRadius);
  }
  // Any other orientation or scale is first redrawn upright; a failure there gives null.
  auto upright = decode(std::make_shared<gfx::Image>(image));
  if (!upright) return nullptr;
  return imagefilters::imageFilterModule().divideByGaussianBlur(*upright, kEnhanceBlurRadius);
}

std::shared_ptr<gfx::Image> SimImageEditorVC::filteredImageUsingEnhanceFilterOnImage(const gfx::Image& image) {
  auto upright = decode(std::make_shared<gfx::Image>(image));
  if (!upright) return nullptr;
  return imagefilters::imageFilterModule()
      .colorControls(imagefilters::ArgbBuffer::fromImage(*upright), 0, 1.14, 0)
      .toImage();
}

const imagefilters::RectangleDetector& SimImageEditorVC::highAccuracyRectangleDetector() {
  // Built on first use and kept for the life of the editor.
  if (!rectangleDetector_) rectangleDetector_.emplace();
  return *rectangleDetector_;
}

std::optional<imagefilters::Quadrilateral> SimImageEditorVC::biggestRectangleInRectangles(
    const std::vector<imagefilters::Quadrilateral>& rectangles) {
  std::optional<imagefilters::Quadrilateral> best;
  // Starting below any length, so the first rectangle is taken even at size 0; empty input gives
  // nullopt.
  double bestSize = -1;
  for (const auto& r : rectangles) {
    // Example: topLeft (0,0), topRight (3,4) and bottomLeft (0,12) give 5 + 12 = 17.
    const double size = std::hypot(r.topRight.x - r.topLeft.x, r.topRight.y - r.topLeft.y) +
                        std::hypot(r.bottomLeft.x - r.topLeft.x, r.bottomLeft.y - r.topLeft.y);
    if (size > bestSize) {
      best = r;
      bestSize = size;
    }
  }
  return best;
}

std::shared_ptr<gfx::Image> SimImageEditorVC::correctPerspectiveForImage(const gfx::Image& image,
                                                                         const imagefilters::Quadrilateral& feature) {
  return imagefilters::imageFilterModule().correctPerspective(imagefilters::ArgbBuffer::fromImage(image), feature).toImage();
}

void SimImageEditorVC::beginToolWithClass(const std::optional<PixToolClass>& toolClass) {
  // A missing class or factory is ignored as well.
  if (currentTool_ || !toolClass || !toolClass->make) return;
  auto tool = toolClass->make(weakSelf());
  if (tool) setCurrentTool(std::move(tool));
}

void SimImageEditorVC::setCurrentTool(std::shared_ptr<PixImageToolBase> tool) {
  // The same tool again repeats neither cleanup nor setup.
  if (tool == currentTool_) return;
  // The old tool is cleaned up before the new one is set up, so at most one is active.
  if (currentTool_) currentTool_->cleanup();
  currentTool_ = std::move(tool);
  if (currentTool_) currentTool_->setup();
  const bool editing = currentTool_ != nullptr;
  updateMenuPositionWithEditting(editing);
  updateNavBarItemWithEditting(editing);
}

// The editor opens under the app's white bar.
void SimImageEditorVC::updateNavBarItemWithEditting(bool editing) {
  std::weak_ptr<SimImageEditorVC> weak = weakSelf();
  // The left button is rebuilt on each call, always cancelling the whole editor.
  navigationItem()->setLeftBarButtonItem(itemWithTextOnWhiteBar("取消", [weak] {
    if (auto self = weak.lock()) self->cancelEditVC();
  }));
  if (editing) {
    navigationItem()->setRightBarButtonItem(itemWithTextOnWhiteBar("应用", [weak] {
      if (auto self = weak.lock()) self->applyEditStatus();
    }));
  } else {
    navigationItem()->setRightBarButtonItem(itemWithTextOnWhiteBar("完成", [weak] {
      if (auto self = weak.lock()) self->finishEditVC();
    }));
  }
}

void SimImageEditorVC::updateMenuPositionWithEditting(bool editing) {
  const double H = view()->bounds().height();
  auto menu = menuView_;
  ui::ViewAnimation::animate(kMenuSlideDuration, [menu, editing, H] {
    gfx::Rect frame = menu->frame();
    // Editing puts the top at H, just below the view; otherwise the menu sits at H - 50, where
    // viewDidLayoutSubviews also puts it (5 + (H - 60) + 5).
    frame.origin.y = editing ? H : H - frame.height();
    menu->setFrame(frame);
  });
}

void SimImageEditorVC::applyEditStatus() {
  if (!currentTool_) return;
  // The whole view stays off until the tool's completion, so no second apply or menu tap can run
  // meanwhile.
  view()->setUserInteractionEnabled(false);
  std::weak_ptr<SimImageEditorVC> weak = weakSelf();
  currentTool_->executeWithCompletionBlock(
      [weak](std::shared_ptr<const gfx::Image> image, fnd::OptionalError error, fnd::Json) {
        auto self = weak.lock();
        if (!self) return;
        // An error only alerts and leaves the picture unchanged; with an error, an image or
        // neither, the tool is cleared and touches return.
        if (error) {
          SimAlertView::initWithTitle("错误", error->description, {"确认"})->show();
        } else if (image) {
          // Bit 2 stands for a crop or a rotation, whichever tool ran.
          self->editModel_->setEditType(self->editModel_->editType() | 2);
          self->editModel_->setProcessImage(image);
          self->imageView_->setImage(image);
          self->resetImageViewFrame();
        }
        self->setCurrentTool(nullptr);
        self->view()->setUserInteractionEnabled(true);
      });
}

void SimImageEditorVC::cancelEditStatus() {
  // The tool goes at once; the record's picture comes back on a later queue turn.
  restoreImageView();
  setCurrentTool(nullptr);
}

void SimImageEditorVC::cancelEditVC() { quitEditVC(false); }

void SimImageEditorVC::finishEditVC() { quitEditVC(true); }

void SimImageEditorVC::quitEditVC(bool done) {
  // Moved out and cleared before the call, so it runs at most once even if the block leads back
  // here.
  if (finishEdit_) {
    FinishEdit block = std::move(finishEdit_);
    finishEdit_ = nullptr;
    block(*this, done);
  }
  auto nav = navigationController();
  // Shown alone or as the only screen of its stack, it is dismissed; otherwise it is popped.
  if (!nav || nav->viewControllers().size() < 2) {
    dismissViewController(true);
  } else {
    doPopBack(*this);
  }
}

gfx::Size SimImageEditorVC::pictureSize() const {
  // A zero size before loading or when there is no picture.
  auto image = imageView_ ? imageView_->image() : nullptr;
  return image ? image->size() : gfx::Size{};
}

std::shared_ptr<ui::View> SimImageEditorVC::viewForZooming(ui::ScrollView&) { return imageView_; }

void SimImageEditorVC::scrollViewDidZoom(ui::ScrollView&) { centreImageView(); }

void SimImageEditorVC::holdZoomForTool() {
  // Equal limits stop pinch zooming; 0.95 leaves a margin around the picture.
  const double zoom = 0.95 * scrollView_->minimumZoomScale();
  scrollView_->setMaximumZoomScale(zoom);
  scrollView_->setMinimumZoomScale(zoom);
  scrollView_->setZoomScale(zoom, true);
}

void SimImageEditorVC::centreImageView() {
  const gfx::Rect area = scrollView_->bounds();
  const gfx::EdgeInsets insets = scrollView_->contentInset();
  const double zoom = scrollView_->zoomScale();
  const gfx::Size picture = pictureSize();
  const gfx::Size zoomed{picture.width * zoom, picture.height * zoom};
  // Area 320×500 and picture 1000×800 at zoom 0.32 give 320×256, x = 0 and y = (500 - 256) / 2 =
  // 122, so the centre is (160, 250); a side larger than the area is clamped to 0.
  const double x = std::max(0.0, (area.width() - zoomed.width) / 2);
  const double y = std::max(0.0, (area.height() - insets.top - insets.bottom - zoomed.height) / 2);
  // By the centre: the frame of a view under a transform does not keep its bounds.
  imageView_->setCenter({x + zoomed.width / 2, y + zoomed.height / 2});
}

void SimImageEditorVC::resetImageViewFrame() {
  std::weak_ptr<SimImageEditorVC> weak = weakSelf();
  // Queued, so it runs after the current main-queue work, with any image change just made already
  // in place.
  fnd::mainQueue().async([weak] {
    auto self = weak.lock();
    if (!self) return;
    const gfx::Size picture = self->pictureSize();
    const double zoom = self->scrollView_->zoomScale();
    const gfx::Point origin = self->imageView_->frame().origin;
    // The zoom scales the bounds, so they take the new picture's size.
    self->imageView_->setBounds(gfx::Rect(0, 0, picture.width, picture.height));
    // Origin (0,122), picture 1000×800 and zoom 0.32 give centre (160, 250).
    self->imageView_->setCenter({origin.x + picture.width * zoom / 2, origin.y + picture.height * zoom / 2});
  });
}

void SimImageEditorVC::resetZoomScaleWithAnimate(bool animated) {
  std::weak_ptr<SimImageEditorVC> weak = weakSelf();
  fnd::mainQueue().async([weak, animated] {
    auto self = weak.lock();
    if (!self) return;
    const auto& scroll = self->scrollView_;
    scroll->setContentSize(self->imageView_->frame().size);
    const gfx::Size picture = self->pictureSize();
    // With no picture or a zero side, the content size is set but the limits and zoom stay as they
    // were, avoiding a division by zero.
    if (picture.width <= 0 || picture.height <= 0) return;
    const gfx::Rect area = scroll->bounds();
    // The smaller ratio fits both sides: 320×500 over 1000×800 gives min(0.32, 0.625) = 0.32.
    const double minimum = std::min(area.width() / picture.width, area.height() / picture.height);
    scroll->setMinimumZoomScale(minimum);
    // For 0.32 the maximum is max(0.0013, 3.125) = 3.125, about 9.8 times the fitting zoom.
    scroll->setMaximumZoomScale(std::max(minimum / 240, 1 / minimum));
    if (scroll->zoomScale() == minimum) {
      // No zoom step follows, yet the picture may have changed its size.
      self->centreImageView();
    } else {
      scroll->setZoomScale(minimum, animated);
    }
  });
}

void SimImageEditorVC::restoreImageView() {
  std::weak_ptr<SimImageEditorVC> weak = weakSelf();
  fnd::mainQueue().async([weak] {
    auto self = weak.lock();
    if (!self) return;
    // Shows the record's picture, which after a cancelled tool may differ from what the tool
    // showed.
    self->imageView_->setImage(self->editModel_->processImage());
    // Each of these queues another turn, frame first, then zoom.
    self->resetImageViewFrame();
    self->resetZoomScaleWithAnimate(false);
  });
}
