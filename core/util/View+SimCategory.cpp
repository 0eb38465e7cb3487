/*
 * Adds frame-edge accessors, screen-position sums, and per-view tap and user-info state to
 * ui::View without subclassing it. Tap state and user info live in two static ViewAttachment
 * tables keyed by view. Each view's TapState holds its tap mode, its block and the one
 * ViewGestureDelegate shared by recognizers added here or through ql_addTapAction.
 * tapResignFirstResponder and setTapBlock each add a recognizer whose target reads the mode when a
 * tap is recognized, either ending editing or running the block. In resign mode the delegate lets
 * the view's tap recognizers take only touches that land on the view itself.
 */
#include "core/util/View+SimCategory.h"

#include "core/util/ViewAttachment.h"
#include "ui/GestureRecognizer.h"
#include "ui/ScrollView.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Touch.h"
#include "ui/ViewController.h"

namespace {

// Stored in TapState::mode; whichever of tapResignFirstResponder or setTapBlock was called last on
// a view sets it.
enum TapMode { kTapNone = 0, kTapResignFirstResponder = 1, kTapBlock = 2 };

class ViewGestureDelegate;

// delegate is made on the first ql_gestureDelegate call for the view and reused afterwards.
struct TapState {
  int mode = kTapNone;
  std::function<void()> block;
  std::shared_ptr<ViewGestureDelegate> delegate;
};

// Function-local statics, made on first use and shared by the whole process.
ViewAttachment<TapState>& tapStates() {
  static ViewAttachment<TapState> states;
  return states;
}

ViewAttachment<std::any>& userInfos() {
  static ViewAttachment<std::any> infos;
  return infos;
}

class ViewGestureDelegate : public ui::GestureRecognizerDelegate {
 public:
  explicit ViewGestureDelegate(std::weak_ptr<ui::View> view) : view_(std::move(view)) {}

  // Accepts in every case but one: in resign mode, a tap recognizer on the view itself takes only
  // touches whose hit view is that view, leaving taps on its subviews alone. A view that is gone,
  // or one with no state, accepts everything.
  bool shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override {
    auto view = view_.lock();
    if (!view) return true;
    auto* state = tapStates().find(*view);
    if (!state || state->mode != kTapResignFirstResponder) return true;
    if (!dynamic_cast<ui::TapGestureRecognizer*>(&recognizer) || recognizer.view() != view) return true;
    return touch.view() == view;
  }

 private:
  // Weak: the delegate lives in the view's own TapState, and once the view is gone the delegate
  // accepts every touch.
  std::weak_ptr<ui::View> view_;
};

// Acts only in the Recognized state and only while the view lives; the mode is read at tap time,
// so a later mode change also applies to recognizers added earlier.
void tapRecognized(const std::weak_ptr<ui::View>& weakView, ui::GestureRecognizer& recognizer) {
  auto view = weakView.lock();
  if (!view || recognizer.state() != ui::GestureRecognizerStateRecognized) return;
  auto* state = tapStates().find(*view);
  if (!state) return;
  if (state->mode == kTapResignFirstResponder) {
    if (auto recognizerView = recognizer.view()) recognizerView->endEditing(true);
  } else if (state->mode == kTapBlock && state->block) {
    state->block();
  }
}

// The target captures the view weakly and routes each callback to tapRecognized; the delegate is
// the view's shared one, made here if the view has none yet.
std::shared_ptr<ui::TapGestureRecognizer> addTapRecognizer(ui::View& view) {
  auto recognizer = std::make_shared<ui::TapGestureRecognizer>();
  std::weak_ptr<ui::View> weakView = view.sharedAs<ui::View>();
  recognizer->addTarget([weakView](ui::GestureRecognizer& r) { tapRecognized(weakView, r); },
                        "tapResignResponderViewRecognized:");
  recognizer->setDelegate(ql_gestureDelegate(view));
  view.addGestureRecognizer(recognizer);
  return recognizer;
}

}  // namespace

double left(const ui::View& view) { return view.frame().origin.x; }
// setLeft, setTop, setRight, setBottom and setHeight return without calling setFrame when the edge
// is already there; setWidth, setOrigin and setSize always call it.
void setLeft(ui::View& view, double x) {
  auto f = view.frame();
  if (f.origin.x == x) return;
  f.origin.x = x;
  view.setFrame(f);
}
double top(const ui::View& view) { return view.frame().origin.y; }
void setTop(ui::View& view, double y) {
  auto f = view.frame();
  if (f.origin.y == y) return;
  f.origin.y = y;
  view.setFrame(f);
}
double right(const ui::View& view) { return view.frame().origin.x + view.frame().size.width; }
// Moves the view and keeps its width: right 100 on a 30-wide view puts the origin at 70.
void setRight(ui::View& view, double x) {
  auto f = view.frame();
  if (f.origin.x + f.size.width == x) return;
  f.origin.x = x - f.size.width;
  view.setFrame(f);
}
double bottom(const ui::View& view) { return view.frame().origin.y + view.frame().size.height; }
void setBottom(ui::View& view, double y) {
  auto f = view.frame();
  if (f.origin.y + f.size.height == y) return;
  f.origin.y = y - f.size.height;
  view.setFrame(f);
}
double centerX(const ui::View& view) { return view.center().x; }
// Goes through center, so the view moves and its size stays.
void setCenterX(ui::View& view, double x) { view.setCenter({x, view.center().y}); }
double centerY(const ui::View& view) { return view.center().y; }
void setCenterY(ui::View& view, double y) { view.setCenter({view.center().x, y}); }
double width(const ui::View& view) { return view.frame().size.width; }
void setWidth(ui::View& view, double width) {
  auto f = view.frame();
  f.size.width = width;
  view.setFrame(f);
}
double height(const ui::View& view) { return view.frame().size.height; }
void setHeight(ui::View& view, double height) {
  auto f = view.frame();
  if (f.size.height == height) return;
  f.size.height = height;
  view.setFrame(f);
}
gfx::Point origin(const ui::View& view) { return view.frame().origin; }
void setOrigin(ui::View& view, gfx::Point origin) {
  auto f = view.frame();
  f.origin = origin;
  view.setFrame(f);
}
gfx::Size size(const ui::View& view) { return view.frame().size; }
void setSize(ui::View& view, gfx::Size size) {
  auto f = view.frame();
  f.size = size;
  view.setFrame(f);
}
bool visible(const ui::View& view) { return !view.isHidden(); }
void setVisible(ui::View& view, bool visible) { view.setHidden(!visible); }

namespace {
// Adds edge(v) for the view and every superview up to the root; a null view gives 0.
template <class Edge>
double sumUp(const ui::View* view, Edge edge) {
  double total = 0;
  for (auto v = view ? view->sharedAs<const ui::View>() : nullptr; v; v = v->superview()) total += edge(*v);
  return total;
}
// Only a ScrollView contributes: its content offset on the asked axis.
double scrollOffset(const ui::View& view, bool horizontal) {
  auto scrollView = dynamic_cast<const ui::ScrollView*>(&view);
  if (!scrollView) return 0;
  return horizontal ? scrollView->contentOffset().x : scrollView->contentOffset().y;
}
}  // namespace

// screenX/Y add plain frame origins; screenViewX/Y also subtract each scroll view's content offset
// on the way up, the view's own included if it is one. E.g. a view at y 50 inside a scroll view at
// y 64 scrolled by 30 comes out at 64 + 50 − 30 = 84.
double screenX(const ui::View* view) { return sumUp(view, [](const ui::View& v) { return left(v); }); }
double screenY(const ui::View* view) { return sumUp(view, [](const ui::View& v) { return top(v); }); }
double screenViewX(const ui::View* view) {
  return sumUp(view, [](const ui::View& v) { return left(v) - scrollOffset(v, true); });
}
double screenViewY(const ui::View* view) {
  return sumUp(view, [](const ui::View& v) { return top(v) - scrollOffset(v, false); });
}
gfx::Rect screenFrame(const ui::View& view) {
  return {screenViewX(&view), screenViewY(&view), width(view), height(view)};
}

// Sums origins from the view up to but not including ancestor; a null ancestor, or one not above
// the view, gives the sum to the root.
gfx::Point offsetFromView(const ui::View& view, const ui::View* ancestor) {
  gfx::Point offset;
  for (auto v = view.sharedAs<const ui::View>(); v && v.get() != ancestor; v = v->superview()) {
    offset.x += left(*v);
    offset.y += top(*v);
  }
  return offset;
}

// Each removeFromSuperview shrinks the list, so the loop re-reads it from the back instead of
// iterating over it.
void removeAllSubviews(ui::View& view) {
  while (!view.subviews().empty()) view.subviews().back()->removeFromSuperview();
}

// Starts at the superview, so the view's own owning controller is not considered.
std::shared_ptr<ui::ViewController> viewController(const ui::View& view) {
  for (auto v = view.superview(); v; v = v->superview())
    if (auto controller = std::dynamic_pointer_cast<ui::ViewController>(v->owningController()))
      return controller;
  return nullptr;
}

// Creates the view's TapState entry if it is missing; the delegate is made once and the same one
// is returned to every later caller.
std::shared_ptr<ui::GestureRecognizerDelegate> ql_gestureDelegate(ui::View& view) {
  auto& state = tapStates()[view];
  if (!state.delegate) state.delegate = std::make_shared<ViewGestureDelegate>(view.sharedAs<ui::View>());
  return state.delegate;
}

// Touches are not cancelled, so the views under the tap still get their own touch handling while
// editing ends.
void tapResignFirstResponder(ui::View& view) {
  auto recognizer = addTapRecognizer(view);
  recognizer->setCancelsTouchesInView(false);
  tapStates()[view].mode = kTapResignFirstResponder;
}

// Replaces any earlier mode and block; each call adds another recognizer to the view.
void setTapBlock(ui::View& view, std::function<void()> block) {
  addTapRecognizer(view);
  auto& state = tapStates()[view];
  state.mode = kTapBlock;
  state.block = std::move(block);
}

// An empty function when the view has no state or no block.
std::function<void()> tapBlock(const ui::View& view) {
  auto* state = tapStates().find(view);
  return state ? state->block : nullptr;
}

void setUserInfo(ui::View& view, std::any userInfo) { userInfos()[view] = std::move(userInfo); }

// A copy of the stored value, or an empty any when none was set.
std::any userInfo(const ui::View& view) {
  auto* info = userInfos().find(view);
  return info ? *info : std::any();
}
