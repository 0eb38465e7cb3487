/*
 * Turns property changes made inside an animate() call into layer animations. animate() pushes a
 * context onto a static stack and runs the caller's block; when a property changes, the layer
 * calls actionForViewLayer(), which reads the innermost context to build a BasicAnimation. Every
 * animation from one call shares an AnimationGroup whose pending count rises per animation and
 * falls in each stop block. The completion is queued on the main queue only once the call has
 * returned (committed) and the count is back at zero. performWithoutAnimation() pushes a disabled
 * context, so changes nested in it take effect at once.
 */
#include "ui/ViewAnimation.h"

#include <limits>
#include <vector>

#include "fnd/RunLoop.h"
#include "ui/Application.h"
#include "ui/Layer.h"
#include "ui/LayerAnimation.h"
#include "ui/View.h"

namespace ui {

namespace {
// One call of animate(): its completion waits for every property it moved.
struct AnimationGroup {
  // Animations started from this call and not yet stopped; the completion waits for zero.
  int pending = 0;
  // Set only after the animations block returns, so an animation that stops during the block
  // cannot fire the completion early.
  bool committed = false;
  // Cleared by any stop with finished false, and passed to the completion.
  bool allFinished = true;
  AnimationCompletion completion;

  // Queued rather than called, so the completion always comes after animate() returns, even when
  // pending is already zero at commit. Clearing completion makes later calls do nothing, so it
  // runs at most once.
  void runWhenDone() {
    if (!committed || pending > 0) return;
    if (completion) {
      bool finished = allFinished;
      fnd::mainQueue().async([c = std::move(completion), finished] { c(finished); });
    }
    completion = nullptr;
  }
};

struct Context {
  fnd::Seconds duration;
  fnd::Seconds delay;
  unsigned options;
  std::shared_ptr<AnimationGroup> group;
  // True when changes in this context apply at once: animations switched off, a zero duration, or
  // performWithoutAnimation.
  bool disabled = false;
};

// Innermost context last; nested calls push and pop in order, and only back() is read.
std::vector<Context>& contexts() {
  static std::vector<Context> stack;
  return stack;
}

bool animationsEnabled = true;

TimingFunction curveFor(unsigned options) {
  // Bits 16 to 18 hold the curve, and 0 or any unlisted value falls to ease in-out. E.g. options
  // 0x30008 mask to 3 << 16, linear.
  switch (options & (7u << 16)) {
    case ViewAnimationOptionCurveEaseIn: return TimingFunction::easeIn();
    case ViewAnimationOptionCurveEaseOut: return TimingFunction::easeOut();
    case ViewAnimationOptionCurveLinear: return TimingFunction::linear();
    case ViewAnimationOptionCurveKeyboard: return TimingFunction::keyboard();
    default: return TimingFunction::easeInEaseOut();
  }
}

bool isViewAnimatable(const std::string& key) {
  return key == "position" || key == "bounds" || key == "transform" || key == "opacity" ||
         key == "backgroundColor" || key == "anchorPoint";
}
}  // namespace

void ViewAnimation::animate(fnd::Seconds duration, fnd::Seconds delay, unsigned options,
                            const std::function<void()>& animations, AnimationCompletion completion) {
  auto group = std::make_shared<AnimationGroup>();
  group->completion = std::move(completion);
  // When disabled, the block still runs, but no animation joins the group, so pending stays 0 and
  // the completion is queued at commit with true.
  bool animate = animationsEnabled && duration.count() > 0;
  contexts().push_back({duration, delay, options, group, !animate});
  if (animations) animations();
  // Layout runs while the context is still pushed, so frame changes made by layoutWindows animate
  // too.
  if (options & ViewAnimationOptionLayoutSubviews) Application::shared().layoutWindows();
  contexts().pop_back();
  group->committed = true;
  group->runWhenDone();
}

void ViewAnimation::animate(fnd::Seconds duration, const std::function<void()>& animations,
                            AnimationCompletion completion) {
  animate(duration, fnd::Seconds(0), ViewAnimationOptionNone, animations, std::move(completion));
}

void ViewAnimation::performWithoutAnimation(const std::function<void()>& actions) {
  // This group is never committed and gains no animations, so it never queues anything; the
  // context only masks the outer one.
  contexts().push_back({fnd::Seconds(0), fnd::Seconds(0), 0, std::make_shared<AnimationGroup>(), true});
  if (actions) actions();
  contexts().pop_back();
}

bool ViewAnimation::areAnimationsEnabled() { return animationsEnabled; }
void ViewAnimation::setAnimationsEnabled(bool enabled) { animationsEnabled = enabled; }
// A disabled innermost context counts as outside, so inside performWithoutAnimation this returns
// false.
bool ViewAnimation::isInsideAnimationBlock() { return !contexts().empty() && !contexts().back().disabled; }

std::shared_ptr<LayerAnimation> ViewAnimation::actionForViewLayer(Layer& layer, const std::string& key,
                                                                 const AnimationValue& oldValue) {
  // Null means the layer applies the change without an animation.
  if (contexts().empty() || !isViewAnimatable(key)) return nullptr;
  Context& ctx = contexts().back();
  if (ctx.disabled) return nullptr;

  auto a = BasicAnimation::withKeyPath(key);
  // With BeginFromCurrentState it starts from what is on screen mid-flight; otherwise from the old
  // model value.
  a->setFromValue((ctx.options & ViewAnimationOptionBeginFromCurrentState) ? layer.presentedValue(key, oldValue)
                                                                         : oldValue);
  a->setDuration(ctx.duration);
  a->setDelay(ctx.delay);
  a->setTimingFunction(curveFor(ctx.options));
  if (ctx.options & ViewAnimationOptionRepeat) a->setRepeatCount(std::numeric_limits<double>::infinity());
  if (ctx.options & ViewAnimationOptionAutoreverse) a->setAutoreverses(true);
  // Until it arrives the layer shows the start value during the delay, as the phone does.
  a->setFillMode(FillMode::Backwards);

  auto group = ctx.group;
  // Raised before the stop block is set and balanced by the one decrement inside it.
  ++group->pending;
  std::weak_ptr<View> blocked;
  // Blocks touches on the owning view until this animation stops. The pointer is weak, so the
  // animation does not keep the view alive, and a view gone by then needs no unblocking.
  if (!(ctx.options & ViewAnimationOptionAllowUserInteraction)) {
    if (View* v = layer.owningView()) {
      blocked = std::dynamic_pointer_cast<View>(v->weak_from_this().lock());
      if (auto held = blocked.lock()) held->beginBlockingAnimation();
    }
  }
  // Each stop decrements once and re-checks, so after commit the last of the group's animations to
  // stop queues the completion.
  a->setStopBlock([group, blocked](bool finished) {
    if (auto v = blocked.lock()) v->endBlockingAnimation();
    if (!finished) group->allFinished = false;
    --group->pending;
    group->runWhenDone();
  });
  return a;
}

}  // namespace ui
