#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "ui/Responder.h"
#include "ui/TextBox.h"

namespace gfx {
class Context;
}  // namespace gfx

namespace ui {

class Layer;
class Window;
class GestureRecognizer;

enum class ContentMode {
  ScaleToFill, ScaleAspectFit, ScaleAspectFill, Redraw, Center, Top, Bottom, Left, Right,
  TopLeft, TopRight, BottomLeft, BottomRight
};

enum class ContentsGravity;
// The layer gravity that shows contents as the mode says.
ContentsGravity contentsGravity(ContentMode mode);

// Which of a view's margins and sizes stretch when its superview's size changes.
enum AutoresizingMask : unsigned {
  AutoresizingNone = 0,
  AutoresizingFlexibleLeftMargin = 1 << 0,
  AutoresizingFlexibleWidth = 1 << 1,
  AutoresizingFlexibleRightMargin = 1 << 2,
  AutoresizingFlexibleTopMargin = 1 << 3,
  AutoresizingFlexibleHeight = 1 << 4,
  AutoresizingFlexibleBottomMargin = 1 << 5,
};

// A rectangle of the screen backed by a layer: geometry, appearance, subviews, layout,
// drawing and touches. Make views with std::make_shared; a superview owns its subviews.
class View : public Responder {
 public:
  explicit View(const gfx::Rect& frame = {});
  ~View() override;

  // The backing layer. Subclasses that need a special layer pass it to the constructor.
  const std::shared_ptr<Layer>& layer() const { return layer_; }

  // Geometry, in the phone's sense: frame in the superview's space, bounds in the view's own.
  gfx::Rect frame() const;
  // Virtual so that a view may adjust the frame it is given (autoresizing comes through here).
  virtual void setFrame(const gfx::Rect& f);
  gfx::Rect bounds() const;
  void setBounds(const gfx::Rect& b);
  gfx::Point center() const;
  void setCenter(gfx::Point c);
  gfx::AffineTransform transform() const;
  void setTransform(const gfx::AffineTransform& t);

  // Appearance (forwarded to the layer).
  double alpha() const;
  void setAlpha(double a);
  bool isHidden() const;
  virtual void setHidden(bool h);
  // Clear stands for none.
  gfx::Color backgroundColor() const;
  virtual void setBackgroundColor(gfx::Color c);
  bool clipsToBounds() const;
  void setClipsToBounds(bool c);
  bool isOpaque() const;
  void setOpaque(bool o);
  ContentMode contentMode() const { return contentMode_; }
  virtual void setContentMode(ContentMode m);
  // Inherited from the superview when not set; the system blue at the root.
  gfx::Color tintColor() const;
  void setTintColor(std::optional<gfx::Color> c);
  // When the tint it shows changes: set here or above, or by a move to another superview.
  virtual void tintColorDidChange() {}

  int tag() const { return tag_; }
  void setTag(int t) { tag_ = t; }
  // This view or the first descendant (depth first) with the tag.
  std::shared_ptr<View> viewWithTag(int tag);

  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool e) { userInteractionEnabled_ = e; }
  bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
  void setMultipleTouchEnabled(bool e) { multipleTouchEnabled_ = e; }
  bool isExclusiveTouch() const { return exclusiveTouch_; }
  void setExclusiveTouch(bool e) { exclusiveTouch_ = e; }

  // Hierarchy.
  std::shared_ptr<View> superview() const { return superview_.lock(); }
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  std::shared_ptr<Window> window() const;
  void addSubview(const std::shared_ptr<View>& view);
  void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
  void insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling);
  void insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling);
  void removeFromSuperview();
  void bringSubviewToFront(const View* view);
  void sendSubviewToBack(const View* view);
  void exchangeSubviews(std::size_t index1, std::size_t index2);
  // True when `view` is this view or below it.
  bool isDescendantOf(const View* view) const;

  // Hooks of the hierarchy, called around every change (window ones for the whole subtree).
  virtual void willMoveToSuperview(View* /*newSuperview*/) {}
  virtual void didMoveToSuperview() {}
  virtual void willMoveToWindow(Window* /*newWindow*/) {}
  virtual void didMoveToWindow() {}
  virtual void didAddSubview(View* /*subview*/) {}
  virtual void willRemoveSubview(View* /*subview*/) {}

  // The controller whose view this is; it becomes the view's next responder.
  std::shared_ptr<Responder> owningController() const { return controller_.lock(); }
  void setOwningController(std::weak_ptr<Responder> controller) { controller_ = std::move(controller); }
  std::shared_ptr<Responder> nextResponder() const override;
  // Gives up the first-responder status held by this view or one below it; with `force`
  // the responder is not asked whether it may resign.
  bool endEditing(bool force);

  // Layout. A pass runs layoutSubviews on views that need it, superviews first. A view
  // needs layout when asked, and when its bounds size changes; pending passes run before
  // rendering and touch delivery, and on the next turn of the main queue.
  void setNeedsLayout();
  bool needsLayout() const { return needsLayout_; }
  void layoutIfNeeded();
  virtual void layoutSubviews() {}
  unsigned autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(unsigned m) { autoresizingMask_ = m; }
  bool autoresizesSubviews() const { return autoresizesSubviews_; }
  void setAutoresizesSubviews(bool a) { autoresizesSubviews_ = a; }

  // Sizing.
  virtual gfx::Size sizeThatFits(gfx::Size /*size*/) const { return bounds().size; }
  // Resizes keeping the origin.
  void sizeToFit();

  // Drawing. The renderer calls draw() with the context set to the view's bounds space;
  // the default draws nothing. overridesDraw() tells the renderer whether to call it.
  void setNeedsDisplay();
  void setNeedsDisplayInRect(const gfx::Rect& r);
  virtual void draw(gfx::Context& /*context*/, const gfx::Rect& /*rect*/) {}
  virtual bool overridesDraw() const { return false; }

  // Conversion between views; null means the window (the screen for a window itself).
  gfx::Point convertPoint(gfx::Point p, const View* to) const;
  gfx::Point convertPointFrom(gfx::Point p, const View* from) const;
  gfx::Rect convertRect(const gfx::Rect& r, const View* to) const;
  gfx::Rect convertRectFrom(const gfx::Rect& r, const View* from) const;

  // Hit-testing by the phone's rules: hidden views, views with alpha below 0.01, views with
  // interaction disabled and views under an animation that blocks interaction are skipped
  // with all they hold; subviews are tried front to back; pointInside() decides the area.
  virtual std::shared_ptr<View> hitTest(gfx::Point point, const Event* event);
  virtual bool pointInside(gfx::Point point, const Event* event) const;
  // Class-wide say over the base pointInside(): the first hook (in the order registered)
  // that answers settles it; with none answering, the bounds decide. Overrides of
  // pointInside() that do not call the base are not asked.
  using PointInsideHook = std::function<std::optional<bool>(const View& view, gfx::Point point, const Event* event)>;
  static void addPointInsideHook(PointInsideHook hook);
  // True while an animation without allow-user-interaction moves this view.
  bool isInteractionBlockedByAnimation() const { return blockingAnimations_ > 0; }

  // Gesture recognizers attached to this view, in the order added.
  void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
  void removeGestureRecognizer(const GestureRecognizer* recognizer);
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const {
    return recognizers_;
  }
  // Asked before a recognizer of this view or of a view above it leaves the possible
  // state for a touch that hit this view. Controls answer no to an ancestor's single tap,
  // so their own tap wins.
  virtual bool shouldAllowAncestorGesture(const GestureRecognizer& /*recognizer*/) const { return true; }

  // The class name shown by the view-tree dump, and the texts it lists.
  virtual std::string className() const { return "View"; }
  virtual std::vector<std::string> dumpTexts() const { return {}; }
  // The texts with where they show, so a tap by text lands on the text itself; by default
  // each text of dumpTexts() over the whole bounds.
  virtual std::vector<TextBox> dumpTextBoxes() const;

  // The phone's view animations count the views they move; see ViewAnimation.
  void beginBlockingAnimation() { ++blockingAnimations_; }
  void endBlockingAnimation() { if (blockingAnimations_ > 0) --blockingAnimations_; }

 protected:
  View(const gfx::Rect& frame, std::shared_ptr<Layer> layer);

 private:
  friend class Window;
  friend class Layer;
  void insertSubviewAt(const std::shared_ptr<View>& view, std::size_t index);
  // Tells this view and its subviews that inherit the tint.
  void notifyTintColorDidChange();
  void moveSubviewLayer(const View* view);
  void boundsSizeChanged(gfx::Size oldSize);
  void autoresize(gfx::Size oldSuperSize, gfx::Size newSuperSize);
  void notifyWillMoveToWindow(Window* w);
  void notifyDidMoveToWindow();
  void layoutTree();
  void scheduleLayoutPass();
  std::size_t indexOf(const View* view) const;

  std::shared_ptr<Layer> layer_;
  std::weak_ptr<View> superview_;
  std::vector<std::shared_ptr<View>> subviews_;
  std::weak_ptr<Responder> controller_;
  std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
  std::optional<gfx::Color> tintColor_;
  ContentMode contentMode_ = ContentMode::ScaleToFill;
  unsigned autoresizingMask_ = AutoresizingNone;
  int tag_ = 0;
  int blockingAnimations_ = 0;
  bool userInteractionEnabled_ = true;
  bool multipleTouchEnabled_ = false;
  bool exclusiveTouch_ = false;
  bool autoresizesSubviews_ = true;
  bool needsLayout_ = true;
};

}  // namespace ui
