#include "kit/SimPopKit.h"

#include <algorithm>
#include <vector>

#include "core/util/View+SimCategory.h"
#include "core/util/Window+SimCategory.h"
#include "fnd/Log.h"
#include "fnd/ShownList.h"
#include "ui/Application.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Touch.h"
#include "ui/ViewAnimation.h"
#include "ui/Window.h"

namespace {
constexpr double kPopScale = 0.8;

// The windows of the pop-ups on screen, each holding its container. The list is never
// destroyed: a pop-up still showing at exit stays reachable, rather than it and its window
// holding each other with nothing pointing at them.
fnd::ShownList<ui::Window, std::shared_ptr<ui::Window>>& shownPopWindows() {
  static auto* windows = new fnd::ShownList<ui::Window, std::shared_ptr<ui::Window>>();
  return *windows;
}
}  // namespace

std::shared_ptr<SimPopKit> SimPopKit::init() { return initWithFrame({}); }

std::shared_ptr<SimPopKit> SimPopKit::initWithFrame(const gfx::Rect& frame) {
  auto kit = std::make_shared<SimPopKit>(frame);
  kit->setUp();
  return kit;
}

SimPopKit::SimPopKit(const gfx::Rect& frame)
    : ui::View(frame), backgroudView_(std::make_shared<ui::View>()) {
  setUserInteractionEnabled(true);
  backgroudView_->setBackgroundColor(gfx::Color::black());
}

SimPopKit::~SimPopKit() { fnd::log("dealloc"); }

void SimPopKit::setUp() {
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  std::weak_ptr<SimPopKit> weakSelf = sharedAs<SimPopKit>();
  tap->addTarget([weakSelf](ui::GestureRecognizer&) {
    if (auto self = weakSelf.lock()) self->tappedCancel();
  });
  tap->setDelegate(std::weak_ptr<ui::GestureRecognizerDelegate>(sharedAs<SimPopKit>()));
  addGestureRecognizer(tap);
}

void SimPopKit::popView(std::shared_ptr<ui::View> view, int animateType) {
  contentView_ = std::move(view);
  animateType_ = animateType;
  auto top = getTopWindow();
  if (!top) top = ui::Application::shared().keyWindow();
  if (!top) return;
  // A window of its own over the top one, at the level of the phone's alerts: a screen
  // presented afterwards (the start screen of a signed-out launch, over an update alert)
  // goes into the app's window, under the pop-up, rather than over it.
  auto window = std::make_shared<ui::Window>(top->frame());
  shownPopWindows().add(window);
  window_ = window;
  window->setWindowLevel(ui::WindowLevelAlert);
  setFrame(window->bounds());
  window->addSubview(sharedAs<SimPopKit>());
  window->setHidden(false);

  backgroudView_->setFrame(backgroudMaskFrame_.isEmpty() ? bounds() : backgroudMaskFrame_);
  addSubview(backgroudView_);
  if (!contentView_) return;
  addSubview(contentView_);
  if (contentOrigin_.x == kCentred || contentOrigin_.y == kCentred)
    contentView_->setCenter({width(*this) / 2, height(*this) / 2});
  else
    setOrigin(*contentView_, contentOrigin_);
  backgroudView_->setAlpha(backgroudAlpha_);

  auto content = contentView_;
  switch (animateType_) {
    case kScale: {
      gfx::AffineTransform own = transform();
      content->setTransform(own.scaled(kPopScale, kPopScale));
      ui::ViewAnimation::animate(
          fnd::Seconds(kScaleDuration), fnd::Seconds(0),
          ui::ViewAnimationOptionLayoutSubviews | ui::ViewAnimationOptionAllowUserInteraction,
          [content, own] { content->setTransform(own); });
      break;
    }
    case kGrowDown: {
      double fullHeight = height(*content);
      setHeight(*content, 0);
      content->setClipsToBounds(true);
      ui::ViewAnimation::animate(fnd::Seconds(kDuration), [content, fullHeight] { setHeight(*content, fullHeight); });
      break;
    }
    case kGrowUp: {
      // One frame change each way, so the top and the height move as one animation.
      gfx::Rect full = content->frame();
      content->setFrame({full.x(), full.maxY(), full.width(), 0});
      content->setClipsToBounds(true);
      ui::ViewAnimation::animate(fnd::Seconds(kDuration), [content, full] { content->setFrame(full); });
      break;
    }
    case kFade:
      content->setAlpha(0);
      ui::ViewAnimation::animate(fnd::Seconds(kDuration), [content] { content->setAlpha(1); });
      break;
    default:
      break;
  }
}

void SimPopKit::dismiss(bool animated) {
  if (!animated || animateType_ < kScale || animateType_ > kFade || !contentView_) {
    finishPop();
    return;
  }
  backgroudView_->setAlpha(backgroudAlpha_);
  auto self = sharedAs<SimPopKit>();
  auto content = contentView_;
  auto dim = backgroudView_;
  auto finish = [self](bool) { self->finishPop(); };
  switch (animateType_) {
    case kScale: {
      gfx::AffineTransform shrunk = transform().scaled(kPopScale, kPopScale);
      ui::ViewAnimation::animate(
          fnd::Seconds(kScaleDuration), fnd::Seconds(0),
          ui::ViewAnimationOptionAllowUserInteraction | ui::ViewAnimationOptionCurveEaseIn,
          [content, dim, shrunk] {
            dim->setAlpha(0);
            content->setAlpha(0);
            content->setTransform(shrunk);
          },
          finish);
      break;
    }
    case kGrowDown:
      ui::ViewAnimation::animate(
          fnd::Seconds(kDuration), fnd::Seconds(0), ui::ViewAnimationOptionAllowUserInteraction,
          [content, dim] {
            dim->setAlpha(0);
            content->setAlpha(0);
            setHeight(*content, 0);
          },
          finish);
      break;
    case kGrowUp:
      ui::ViewAnimation::animate(
          fnd::Seconds(kDuration), fnd::Seconds(0), ui::ViewAnimationOptionAllowUserInteraction,
          [content, dim] {
            dim->setAlpha(0);
            gfx::Rect frame = content->frame();
            content->setFrame({frame.x(), frame.maxY(), frame.width(), 0});
          },
          finish);
      break;
    default:
      // The dim layer stays until the container goes.
      ui::ViewAnimation::animate(fnd::Seconds(kDuration), fnd::Seconds(0), ui::ViewAnimationOptionCurveEaseOut,
                                 [content] { content->setAlpha(0); }, finish);
      break;
  }
}

void SimPopKit::finishPop() {
  auto keepAlive = sharedAs<SimPopKit>();
  if (auto block = std::move(dismissBlock_)) {
    dismissBlock_ = nullptr;
    block();
  }
  removeFromSuperview();
}

void SimPopKit::dismissAllExcept(const std::vector<std::shared_ptr<ui::View>>& keptContents) {
  // A copy: each pop-up takes its window off the list as it goes.
  const auto windows = shownPopWindows().items();
  for (const auto& window : windows) {
    const auto views = window->subviews();
    for (const auto& view : views) {
      auto kit = std::dynamic_pointer_cast<SimPopKit>(view);
      if (!kit) continue;
      const bool kept = kit->contentView_ &&
                        std::find(keptContents.begin(), keptContents.end(), kit->contentView_) != keptContents.end();
      if (!kept) kit->finishPop();
    }
  }
}

void SimPopKit::didMoveToWindow() {
  // Taken off its window, by finishPop or by anyone: the empty window must not stay over the
  // app taking its touches.
  if (window()) return;
  auto own = window_.lock();
  if (!own) return;
  window_.reset();
  own->setHidden(true);
  shownPopWindows().forget(own.get());
}

void SimPopKit::tappedCancel() {
  if (tapDismiss_) dismiss(animateType_ != kNone);
}

bool SimPopKit::shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
  if (innerTapDismiss_) return true;
  auto view = touch.view();
  return !(view && contentView_ && (view == contentView_ || view->isDescendantOf(contentView_.get())));
}
