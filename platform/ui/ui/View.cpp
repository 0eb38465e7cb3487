/*
 * Implements View by forwarding geometry and appearance to its backing Layer and keeping the
 * subview array and the sublayer order in step. insertSubviewAt() and removeFromSuperview() run
 * the hierarchy hooks in a fixed order, end editing in a subtree leaving a window, re-notify
 * inherited tint and mark views for layout. setNeedsLayout() keeps one shared pass queued on the
 * main queue that asks Application to lay out windows; layoutTree() then runs layoutSubviews
 * top-down. Conversions compose each layer's transformToSuperlayer() up the tree, and hit-testing
 * tries subviews front to back through pointInside(), which registered hooks can answer first.
 */
#include "ui/View.h"

#include <algorithm>

#include "fnd/Clock.h"
#include "fnd/MainThread.h"
#include "fnd/RunLoop.h"
#include "ui/Application.h"
#include "ui/GestureRecognizer.h"
#include "ui/Layer.h"
#include "ui/Window.h"

namespace ui {

// Redraw maps to the same gravity as ScaleToFill. The return after the switch covers a value
// outside the listed enumerators.
ContentsGravity contentsGravity(ContentMode m) {
  switch (m) {
    case ContentMode::ScaleToFill: return ContentsGravity::Resize;
    case ContentMode::ScaleAspectFit: return ContentsGravity::ResizeAspect;
    case ContentMode::ScaleAspectFill: return ContentsGravity::ResizeAspectFill;
    case ContentMode::Redraw: return ContentsGravity::Resize;
    case ContentMode::Center: return ContentsGravity::Center;
    case ContentMode::Top: return ContentsGravity::Top;
    case ContentMode::Bottom: return ContentsGravity::Bottom;
    case ContentMode::Left: return ContentsGravity::Left;
    case ContentMode::Right: return ContentsGravity::Right;
    case ContentMode::TopLeft: return ContentsGravity::TopLeft;
    case ContentMode::TopRight: return ContentsGravity::TopRight;
    case ContentMode::BottomLeft: return ContentsGravity::BottomLeft;
    case ContentMode::BottomRight: return ContentsGravity::BottomRight;
  }
  return ContentsGravity::Resize;
}

namespace {
// What tintColor() returns when neither the view nor any ancestor sets a tint.
const gfx::Color kSystemTint = gfx::Color::rgb(0, 122, 255);

// Shares `delta` among the flexible parts of one axis in proportion to their sizes (equally
// when they are all zero), as the phone's autoresizing does.
void distribute(double delta, bool flex[3], double value[3]) {
  int count = 0;
  double total = 0;
  for (int i = 0; i < 3; ++i) {
    if (flex[i]) {
      ++count;
      total += value[i];
    }
  }
  // With no flexible part the axis keeps its origin and size, and the delta is dropped.
  if (count == 0) return;
  for (int i = 0; i < 3; ++i) {
    if (!flex[i]) continue;
    // Example: delta 40, left margin 20 and width 60 flexible gives a total of 80, so the margin
    // grows by 10 and the width by 30. With both at 0, each grows by 20.
    value[i] += total > 0 ? delta * value[i] / total : delta / count;
  }
}

// The layout pass on the main queue, and the time it is due. A clock put in after it was
// queued (each test puts in its own, starting again at zero) may not come to that time for
// long, so a pass is queued afresh when the clock reads earlier.
struct QueuedLayoutPass {
  std::shared_ptr<fnd::Cancellable> token;
  fnd::Seconds due{0};
};
// File-wide, so every view shares the one queued pass.
QueuedLayoutPass queuedLayoutPass;
}  // namespace

View::View(const gfx::Rect& frame) : View(frame, std::make_shared<Layer>()) {}

View::View(const gfx::Rect& frame, std::shared_ptr<Layer> layer) : layer_(std::move(layer)) {
  // The first geometry is not a change: set it before the layer knows its view.
  layer_->setFrame(frame);
  layer_->setOwningView(this);
}

// The layer and recognizers are held by shared pointers and may outlive this view, so their back
// references are cleared here.
View::~View() {
  layer_->setOwningView(nullptr);
  for (auto& r : recognizers_) r->view_.reset();
}

// Geometry --------------------------------------------------------------------

gfx::Rect View::frame() const { return layer_->frame(); }
void View::setFrame(const gfx::Rect& f) { layer_->setFrame(f); }
gfx::Rect View::bounds() const { return layer_->bounds(); }
void View::setBounds(const gfx::Rect& b) { layer_->setBounds(b); }
gfx::Point View::center() const { return layer_->position(); }
void View::setCenter(gfx::Point c) { layer_->setPosition(c); }
gfx::AffineTransform View::transform() const { return layer_->transform(); }
void View::setTransform(const gfx::AffineTransform& t) { layer_->setTransform(t); }

// Appearance ------------------------------------------------------------------

double View::alpha() const { return layer_->opacity(); }
// Out-of-range values are clamped, e.g. 1.5 stores 1 and -0.2 stores 0.
void View::setAlpha(double a) { layer_->setOpacity(std::clamp(a, 0.0, 1.0)); }
bool View::isHidden() const { return layer_->isHidden(); }
void View::setHidden(bool h) { layer_->setHidden(h); }
gfx::Color View::backgroundColor() const { return layer_->backgroundColor(); }
void View::setBackgroundColor(gfx::Color c) { layer_->setBackgroundColor(c); }
bool View::clipsToBounds() const { return layer_->masksToBounds(); }
void View::setClipsToBounds(bool c) { layer_->setMasksToBounds(c); }
bool View::isOpaque() const { return layer_->isOpaque(); }
void View::setOpaque(bool o) { layer_->setOpaque(o); }

void View::setContentMode(ContentMode m) {
  contentMode_ = m;
  layer_->setContentsGravity(contentsGravity(m));
}

gfx::Color View::tintColor() const {
  if (tintColor_) return *tintColor_;
  // Recurses upward, so the nearest ancestor with a set tint wins over the system tint.
  if (auto s = superview()) return s->tintColor();
  return kSystemTint;
}

void View::setTintColor(std::optional<gfx::Color> c) {
  tintColor_ = c;
  notifyTintColorDidChange();
}

// Iterative depth-first walk. A subview with its own tint is not visited, and neither is its
// subtree, because what they show does not change.
void View::notifyTintColorDidChange() {
  std::vector<View*> pending{this};
  while (!pending.empty()) {
    View* v = pending.back();
    pending.pop_back();
    v->tintColorDidChange();
    for (auto& s : v->subviews_) {
      if (!s->tintColor_) pending.push_back(s.get());
    }
  }
}

std::shared_ptr<View> View::viewWithTag(int tag) {
  // Tags default to 0, so viewWithTag(0) on an untagged view returns the view itself.
  if (tag_ == tag) return sharedAs<View>();
  for (auto& s : subviews_) {
    if (auto found = s->viewWithTag(tag)) return found;
  }
  return nullptr;
}

// Hierarchy -------------------------------------------------------------------

std::shared_ptr<Window> View::window() const {
  const View* v = this;
  while (auto s = v->superview_.lock()) v = s.get();
  // Only a root that is a Window counts; a view in a detached tree gets null.
  if (auto w = dynamic_cast<const Window*>(v)) return std::const_pointer_cast<Window>(w->sharedAs<Window>());
  return nullptr;
}

std::size_t View::indexOf(const View* view) const {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& s) { return s.get() == view; });
  // Returns subviews_.size() when the view is not a subview; callers treat that as "not found".
  return static_cast<std::size_t>(it - subviews_.begin());
}

void View::addSubview(const std::shared_ptr<View>& view) { insertSubviewAt(view, subviews_.size()); }

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) { insertSubviewAt(view, index); }

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling) {
  std::size_t i = indexOf(sibling);
  // An unknown sibling gives i == size, so the view is appended on top. Otherwise it goes right
  // after the sibling.
  insertSubviewAt(view, i == subviews_.size() ? i : i + 1);
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling) {
  std::size_t i = indexOf(sibling);
  // An unknown sibling also appends, because i equals the size.
  insertSubviewAt(view, i);
}

void View::insertSubviewAt(const std::shared_ptr<View>& view, std::size_t index) {
  FND_ASSERT_MAIN_THREAD();
  // Refuses null, the view itself, and any ancestor of this view, since inserting an ancestor
  // would make a cycle.
  if (!view || view.get() == this || isDescendantOf(view.get())) return;
  // The argument may refer into the old superview's subviews_, which the erase below invalidates.
  // This copy keeps the view and the pointer valid.
  std::shared_ptr<View> keep = view;
  auto oldSuper = view->superview();
  // A move within the same superview fires no hooks. The index is shifted because the erase moved
  // later entries down: in [A,B,C], moving A to 2 leaves [B,C], inserts at 1 and gives [B,A,C].
  if (oldSuper.get() == this) {
    std::size_t old = indexOf(view.get());
    subviews_.erase(subviews_.begin() + static_cast<std::ptrdiff_t>(old));
    if (old < index) --index;
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    moveSubviewLayer(view.get());
    return;
  }
  // Window and tint are read before the move so they can be compared after it.
  auto oldWindow = view->window();
  auto newWindow = window();
  const gfx::Color oldTint = view->tintColor();
  if (oldSuper) {
    if (oldWindow) Application::shared().endEditingIn(view.get());
    oldSuper->willRemoveSubview(view.get());
  }
  view->willMoveToSuperview(this);
  // Window hooks fire only on a real change. Moving between views of the same window fires none.
  if (oldWindow != newWindow) view->notifyWillMoveToWindow(newWindow.get());
  if (oldSuper) {
    // The old superview drops the view after all will-hooks have run and before any did-hook.
    oldSuper->subviews_.erase(oldSuper->subviews_.begin() +
                              static_cast<std::ptrdiff_t>(oldSuper->indexOf(view.get())));
    oldSuper->setNeedsLayout();
  }
  // Clamped, so an index past the end appends.
  index = std::min(index, subviews_.size());
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), keep);
  // Weak back reference; ownership runs only through the superview's subviews_.
  view->superview_ = sharedAs<View>();
  moveSubviewLayer(view.get());
  if (oldWindow != newWindow) view->notifyDidMoveToWindow();
  view->didMoveToSuperview();
  // An inherited tint follows the view to its new superview, as a set one would.
  if (view->tintColor() != oldTint) view->notifyTintColorDidChange();
  didAddSubview(view.get());
  view->setNeedsLayout();
  setNeedsLayout();
}

void View::moveSubviewLayer(const View* view) {
  std::size_t i = indexOf(view);
  if (i + 1 < subviews_.size()) {
    // The layer goes just below the next subview's layer, so sublayer order follows subview order.
    // The last subview's layer is added on top.
    layer_->insertSublayerBelow(view->layer_, subviews_[i + 1]->layer_.get());
  } else {
    layer_->addSublayer(view->layer_);
  }
}

void View::removeFromSuperview() {
  FND_ASSERT_MAIN_THREAD();
  auto sup = superview();
  if (!sup) return;
  // Erasing from the superview may drop the last owner of this view, so a reference is held until
  // the method returns.
  std::shared_ptr<View> keep = sharedAs<View>();
  auto oldWindow = window();
  const gfx::Color oldTint = tintColor();
  if (oldWindow) Application::shared().endEditingIn(this);
  sup->willRemoveSubview(this);
  willMoveToSuperview(nullptr);
  if (oldWindow) notifyWillMoveToWindow(nullptr);
  // Hook order mirrors insertSubviewAt(): will-hooks first, then the erase and layer removal, then
  // did-hooks.
  sup->subviews_.erase(sup->subviews_.begin() + static_cast<std::ptrdiff_t>(sup->indexOf(this)));
  superview_.reset();
  layer_->removeFromSuperlayer();
  if (oldWindow) notifyDidMoveToWindow();
  didMoveToSuperview();
  if (tintColor() != oldTint) notifyTintColorDidChange();
  sup->setNeedsLayout();
}

void View::bringSubviewToFront(const View* view) {
  std::size_t i = indexOf(view);
  // A view that is not a subview leaves everything unchanged.
  if (i == subviews_.size()) return;
  auto v = subviews_[i];
  subviews_.erase(subviews_.begin() + static_cast<std::ptrdiff_t>(i));
  subviews_.push_back(v);
  // The layer is added again so it ends up on top, in step with subviews_.
  layer_->addSublayer(v->layer_);
}

void View::sendSubviewToBack(const View* view) {
  std::size_t i = indexOf(view);
  if (i == subviews_.size()) return;
  auto v = subviews_[i];
  subviews_.erase(subviews_.begin() + static_cast<std::ptrdiff_t>(i));
  subviews_.insert(subviews_.begin(), v);
  layer_->insertSublayer(v->layer_, 0);
}

void View::exchangeSubviews(std::size_t index1, std::size_t index2) {
  if (index1 >= subviews_.size() || index2 >= subviews_.size() || index1 == index2) return;
  std::swap(subviews_[index1], subviews_[index2]);
  // The sublayer array is edited directly through friend access. If either layer is missing from
  // it, only the view order changes.
  auto& layers = layer_->sublayers_;
  auto a = std::find(layers.begin(), layers.end(), subviews_[index1]->layer_);
  auto b = std::find(layers.begin(), layers.end(), subviews_[index2]->layer_);
  if (a != layers.end() && b != layers.end()) std::iter_swap(a, b);
}

bool View::isDescendantOf(const View* view) const {
  if (!view) return false;
  // Starts at this view, so a view counts as its own descendant.
  for (const View* v = this; v;) {
    if (v == view) return true;
    auto s = v->superview_.lock();
    v = s.get();
  }
  return false;
}

void View::notifyWillMoveToWindow(Window* w) {
  willMoveToWindow(w);
  // Iterates a copy, so a hook that changes the subviews does not break the loop.
  for (auto& s : std::vector(subviews_)) s->notifyWillMoveToWindow(w);
}

void View::notifyDidMoveToWindow() {
  didMoveToWindow();
  for (auto& s : std::vector(subviews_)) s->notifyDidMoveToWindow();
}

std::shared_ptr<Responder> View::nextResponder() const {
  // A controller, when set and still alive, comes before the superview.
  if (auto c = controller_.lock()) return c;
  return superview();
}

bool View::endEditing(bool force) {
  auto& app = Application::shared();
  auto fr = std::dynamic_pointer_cast<View>(app.firstResponder());
  // Nothing to resign when the first responder is missing or outside this subtree, so it reports
  // success.
  if (!fr || !fr->isDescendantOf(this)) return true;
  return app.endEditing(force);
}

// Layout ----------------------------------------------------------------------

void View::setNeedsLayout() {
  FND_ASSERT_MAIN_THREAD();
  needsLayout_ = true;
  scheduleLayoutPass();
}

void View::scheduleLayoutPass() {
  auto& pass = queuedLayoutPass;
  const fnd::Seconds now = fnd::Clock::current().now();
  // An already-queued pass is kept unless the current clock reads earlier than its due time.
  // Example: a pass due at 5 s under an old clock, with a new clock at 0, is cancelled and queued
  // again at 0.
  if (pass.token && now >= pass.due) return;
  if (pass.token) pass.token->cancel();
  pass.due = now;
  pass.token = fnd::mainQueue().after(fnd::Seconds(0), [] {
    // Cleared before laying out, so setNeedsLayout() calls made during layoutWindows() queue a new
    // pass.
    queuedLayoutPass.token.reset();
    Application::shared().layoutWindows();
  });
}

void View::layoutIfNeeded() {
  FND_ASSERT_MAIN_THREAD();
  layoutTree();
}

void View::layoutTree() {
  // layoutSubviews() may remove this view from its superview; this reference keeps it alive for
  // the rest of the walk.
  std::shared_ptr<View> keep = sharedAs<View>();
  if (needsLayout_) {
    // Cleared before layoutSubviews(), so a setNeedsLayout() made inside it marks the view again
    // instead of being lost.
    needsLayout_ = false;
    auto owner = owningController();
    if (owner) owner->willLayoutOwnedView();
    layoutSubviews();
    if (owner) owner->didLayoutOwnedView();
  }
  for (auto& s : std::vector(subviews_)) s->layoutTree();
}

void View::boundsSizeChanged(gfx::Size oldSize) {
  setNeedsLayout();
  if (!autoresizesSubviews_) return;
  gfx::Size newSize = bounds().size;
  // Each subview receives the old and new bounds sizes and adjusts its own frame by its mask.
  for (auto& s : std::vector(subviews_)) s->autoresize(oldSize, newSize);
}

void View::autoresize(gfx::Size oldSuper, gfx::Size newSuper) {
  unsigned m = autoresizingMask_;
  if (m == AutoresizingNone) return;
  gfx::Rect f = frame();
  bool fx[3] = {(m & AutoresizingFlexibleLeftMargin) != 0, (m & AutoresizingFlexibleWidth) != 0,
                (m & AutoresizingFlexibleRightMargin) != 0};
  // The third value is the right margin in the old superview size. Example: width 100, x 20, width
  // 60 gives 20. After distribute only the origin and size are used.
  double vx[3] = {f.x(), f.width(), oldSuper.width - f.x() - f.width()};
  distribute(newSuper.width - oldSuper.width, fx, vx);
  bool fy[3] = {(m & AutoresizingFlexibleTopMargin) != 0, (m & AutoresizingFlexibleHeight) != 0,
                (m & AutoresizingFlexibleBottomMargin) != 0};
  double vy[3] = {f.y(), f.height(), oldSuper.height - f.y() - f.height()};
  distribute(newSuper.height - oldSuper.height, fy, vy);
  setFrame({vx[0], vy[0], vx[1], vy[1]});
}

void View::sizeToFit() {
  gfx::Rect f = frame();
  // sizeThatFits() is offered the current size. The default returns it unchanged, so a plain View
  // keeps its frame.
  setFrame({f.origin, sizeThatFits(bounds().size)});
}

void View::setNeedsDisplay() { layer_->setNeedsDisplay(); }
// The rectangle is ignored and the whole layer is marked.
void View::setNeedsDisplayInRect(const gfx::Rect&) { layer_->setNeedsDisplay(); }

// Conversion ------------------------------------------------------------------

namespace {
// A view's own space to the screen: up its tree, then the root's frame.
gfx::AffineTransform toScreen(const View* v) {
  gfx::AffineTransform t;
  for (const View* cur = v; cur;) {
    t = t.concat(cur->layer()->transformToSuperlayer());
    auto s = cur->superview();
    cur = s.get();
  }
  return t;
}
}  // namespace

gfx::Point View::convertPoint(gfx::Point p, const View* to) const {
  if (!to) {
    // Only a root Window uses its screen transform; other views hand a null target to the layer's
    // own conversion.
    if (!superview() && dynamic_cast<const Window*>(this)) return toScreen(this).apply(p);
    return layer_->convertPoint(p, nullptr);
  }
  // Goes out to screen space from this view, then back in through the inverse of the target's
  // chain.
  return toScreen(to).inverted().apply(toScreen(this).apply(p));
}

gfx::Point View::convertPointFrom(gfx::Point p, const View* from) const {
  if (!from) {
    if (!superview() && dynamic_cast<const Window*>(this)) return toScreen(this).inverted().apply(p);
    return layer_->convertPointFrom(p, nullptr);
  }
  return toScreen(this).inverted().apply(toScreen(from).apply(p));
}

gfx::Rect View::convertRect(const gfx::Rect& r, const View* to) const {
  if (!to) {
    if (!superview() && dynamic_cast<const Window*>(this)) return toScreen(this).apply(r);
    return layer_->convertRect(r, nullptr);
  }
  // Same path as convertPoint(), folded into one transform before it is applied to the rectangle.
  return toScreen(this).concat(toScreen(to).inverted()).apply(r);
}

gfx::Rect View::convertRectFrom(const gfx::Rect& r, const View* from) const {
  if (!from) {
    if (!superview() && dynamic_cast<const Window*>(this)) return toScreen(this).inverted().apply(r);
    return layer_->convertRectFrom(r, nullptr);
  }
  return toScreen(from).concat(toScreen(this).inverted()).apply(r);
}

// Hit-testing -----------------------------------------------------------------

std::shared_ptr<View> View::hitTest(gfx::Point point, const Event* event) {
  // Returning null here also skips every subview, so nothing under a skipped view is hit.
  if (isHidden() || !userInteractionEnabled_ || alpha() < 0.01 || blockingAnimations_ > 0) return nullptr;
  if (!pointInside(point, event)) return nullptr;
  // Last subview first, since it is frontmost. The point is mapped into the subview's space by the
  // inverse of its transform to this layer.
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    auto sub = *it;
    gfx::Point p = sub->layer_->transformToSuperlayer().inverted().apply(point);
    if (auto hit = sub->hitTest(p, event)) return hit;
  }
  // Inside this view but in no subview, so the hit is this view itself.
  return sharedAs<View>();
}

namespace {
std::vector<View::PointInsideHook>& pointInsideHooks() {
  static std::vector<View::PointInsideHook> hooks;
  return hooks;
}
}  // namespace

void View::addPointInsideHook(PointInsideHook hook) { pointInsideHooks().push_back(std::move(hook)); }

bool View::pointInside(gfx::Point point, const Event* event) const {
  for (const auto& hook : pointInsideHooks())
    if (auto answer = hook(*this, point, event)) return *answer;
  return bounds().contains(point);
}

// Gestures --------------------------------------------------------------------

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
  if (!recognizer) return;
  // Attaching a recognizer again to the same view does nothing. Attaching it to another view
  // detaches it from its old view first, so it belongs to one view at a time.
  if (auto old = recognizer->view()) {
    if (old.get() == this) return;
    old->removeGestureRecognizer(recognizer.get());
  }
  recognizers_.push_back(recognizer);
  recognizer->view_ = sharedAs<View>();
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
  auto it = std::find_if(recognizers_.begin(), recognizers_.end(),
                         [&](const auto& r) { return r.get() == recognizer; });
  if (it == recognizers_.end()) return;
  (*it)->view_.reset();
  // The recognizer's back reference is cleared before the view's reference is dropped.
  recognizers_.erase(it);
}

std::vector<TextBox> View::dumpTextBoxes() const {
  std::vector<TextBox> boxes;
  // Every text gets the full bounds, with no finer placement.
  for (auto& text : dumpTexts()) boxes.push_back(TextBox{std::move(text), bounds()});
  return boxes;
}

}  // namespace ui
