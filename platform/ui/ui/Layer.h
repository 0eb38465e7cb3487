#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fnd/Clock.h"
#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "ui/AnimationValue.h"

namespace gfx {
class Context;
class Image;
}  // namespace gfx

namespace ui {

class LayerAnimation;
class View;

// How layer contents (an image) fill the bounds.
enum class ContentsGravity {
  Center, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight,
  Resize, ResizeAspect, ResizeAspectFill
};

// Where contents of `contentSize` go in `bounds` by the gravity.
gfx::Rect contentsRect(const gfx::Rect& bounds, gfx::Size contentSize, ContentsGravity gravity);

// A retained rectangle of content: geometry, appearance, sublayers and animations.
// Setters change the model value at once. When the change has an action (a view's
// animation block, or a free-standing layer's implicit animation), the presented value
// moves there on the clock; presentationLayer() tells what is on screen now.
class Layer : public std::enable_shared_from_this<Layer> {
 public:
  Layer();
  virtual ~Layer();
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  // Geometry. position is where the anchor point sits in the superlayer.
  gfx::Rect bounds() const { return bounds_; }
  void setBounds(const gfx::Rect& b);
  gfx::Point position() const { return position_; }
  void setPosition(gfx::Point p);
  gfx::Point anchorPoint() const { return anchorPoint_; }
  void setAnchorPoint(gfx::Point p);
  gfx::AffineTransform transform() const { return transform_; }
  void setTransform(const gfx::AffineTransform& t);
  double zPosition() const { return zPosition_; }
  void setZPosition(double z) { zPosition_ = z; }
  // Derived from bounds, position, anchor and transform.
  gfx::Rect frame() const;
  void setFrame(const gfx::Rect& f);

  // Appearance.
  double opacity() const { return opacity_; }
  void setOpacity(double o);
  bool isHidden() const { return hidden_; }
  void setHidden(bool h);
  gfx::Color backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(gfx::Color c);
  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double r);
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double w);
  gfx::Color borderColor() const { return borderColor_; }
  void setBorderColor(gfx::Color c);
  bool masksToBounds() const { return masksToBounds_; }
  void setMasksToBounds(bool m) { masksToBounds_ = m; }
  bool isOpaque() const { return opaque_; }
  void setOpaque(bool o) { opaque_ = o; }
  // The mask's alpha (in this layer's coordinates) clips this layer and its sublayers.
  std::shared_ptr<Layer> mask() const { return mask_; }
  void setMask(std::shared_ptr<Layer> m);
  // Shadows are kept for callers to read; the renderer does not draw them.
  gfx::Color shadowColor() const { return shadowColor_; }
  void setShadowColor(gfx::Color c) { shadowColor_ = c; }
  double shadowOpacity() const { return shadowOpacity_; }
  void setShadowOpacity(double o);
  gfx::Size shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(gfx::Size s) { shadowOffset_ = s; }
  double shadowRadius() const { return shadowRadius_; }
  void setShadowRadius(double r) { shadowRadius_ = r; }
  // An image drawn into the bounds by contentsGravity.
  std::shared_ptr<const gfx::Image> contents() const { return contents_; }
  void setContents(std::shared_ptr<const gfx::Image> image);
  ContentsGravity contentsGravity() const { return contentsGravity_; }
  void setContentsGravity(ContentsGravity g) { contentsGravity_ = g; }
  double contentsScale() const { return contentsScale_; }
  void setContentsScale(double s) { contentsScale_ = s; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }

  // Tree. A layer owns its sublayers; its superlayer link is weak.
  Layer* superlayer() const { return superlayer_; }
  const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
  void addSublayer(std::shared_ptr<Layer> layer);
  void insertSublayer(std::shared_ptr<Layer> layer, std::size_t index);
  void insertSublayerBelow(std::shared_ptr<Layer> layer, const Layer* sibling);
  void insertSublayerAbove(std::shared_ptr<Layer> layer, const Layer* sibling);
  void removeFromSuperlayer();

  // The view this layer backs, if any.
  View* owningView() const { return owningView_; }

  void setNeedsDisplay() { needsDisplay_ = true; }
  // Also true while an animation of a key that redraws this layer runs, so every frame
  // taken during it draws the content anew from the presented value.
  bool needsDisplay() const;
  // The keys whose change redraws this kind of layer: a subclass whose drawContent depends
  // on its own animatable properties names them, so that a change marks the layer for
  // display and each step of an animation of them is drawn.
  virtual bool needsDisplayForKey(const std::string& key) const;
  // Draws what this kind of layer draws itself (shape, gradient) in its bounds' space.
  // Called by the renderer after the background and contents, before the border.
  virtual void drawContent(gfx::Context& context) const;
  // Where drawContent may paint, in bounds space; nullopt: anywhere (a path may leave the
  // bounds). The renderer clips a translucent layer's group to what its tree may paint.
  virtual std::optional<gfx::Rect> contentExtent() const { return bounds(); }
  // True for a layer whose drawContent erases (clear blend): the renderer then gives it a
  // store of its own, clipped to its bounds as the phone's backing store is, so the eraser
  // takes out only what this layer drew and never the layers beneath.
  virtual bool drawsInOwnStore() const { return false; }
  // Marks the content drawn (the renderer calls it).
  void didDisplay() { needsDisplay_ = false; }

  // Animations, by key. Adding copies the animation; an existing key is replaced (the old
  // one stops unfinished). Stops are reported later, on the main queue, never inside the call.
  void addAnimation(const std::shared_ptr<LayerAnimation>& animation, const std::string& key);
  std::shared_ptr<const LayerAnimation> animationForKey(const std::string& key) const;
  std::vector<std::string> animationKeys() const;
  void removeAnimation(const std::string& key);
  void removeAllAnimations();
  bool hasRunningAnimations() const;

  // Key-path access to the animatable properties ("position", "position.x", "bounds",
  // "bounds.size", "opacity", "transform", "transform.rotation.z", "transform.scale",
  // "transform.translation.x", "backgroundColor", "cornerRadius", "borderWidth",
  // "borderColor", "shadowOpacity", and the subclasses' own).
  virtual std::optional<AnimationValue> valueForKeyPath(const std::string& keyPath) const;
  // False when the key path is not animatable here.
  virtual bool setValueForKeyPath(const std::string& keyPath, const AnimationValue& value);

  // A detached copy of this layer's own properties as they show now on the clock
  // (no sublayers, no animations).
  std::shared_ptr<Layer> presentationLayer() const;
  // The value of `key` shown now if its model value were `modelValue`.
  AnimationValue presentedValue(const std::string& key, const AnimationValue& modelValue) const;
  // A detached copy of the model properties (no sublayers, no animations).
  virtual std::shared_ptr<Layer> copyProperties() const;

  // Maps a point of this layer's space to its superlayer's.
  gfx::AffineTransform transformToSuperlayer() const;
  // Null `layer` means the root of this layer's tree.
  gfx::Point convertPoint(gfx::Point p, const Layer* layer) const;
  gfx::Point convertPointFrom(gfx::Point p, const Layer* layer) const;
  gfx::Rect convertRect(const gfx::Rect& r, const Layer* layer) const;
  gfx::Rect convertRectFrom(const gfx::Rect& r, const Layer* layer) const;
  bool containsPoint(gfx::Point p) const { return bounds_.contains(p); }

 protected:
  // Copies the base properties into `copy` (used by copyProperties overrides).
  void copyPropertiesInto(Layer& copy) const;
  // Every animatable setter ends here: runs the action for the change, if any. Subclasses
  // call it from their own setters with the value before the change.
  void propertyChanged(const std::string& key, const AnimationValue& oldValue);
  // The body of a plain animatable setter: stores `value` and reports the change, if any.
  template <typename T>
  void changeProperty(T& field, const T& value, const std::string& key) {
    if (value == field) return;
    T old = field;
    field = value;
    propertyChanged(key, old);
  }
  // The implicit animation a free-standing layer runs when `key` changes; none by default
  // for keys a subclass does not list.
  virtual bool hasImplicitAnimation(const std::string& key) const;

 private:
  friend class View;
  // Tests put back through it what a test left (ui-testing/LayerTestAccess.h).
  friend struct LayerTestAccess;
  // Removes the animations of every layer of the process: what a test leaves running would
  // end on a later test's clock, holding its completion's captures until then.
  static void removeEveryAnimation();
  struct RunningAnimation;
  void applyAnimations(Layer& target, fnd::Seconds now) const;
  static void notifyStop(const std::shared_ptr<LayerAnimation>& animation, bool finished);
  void setOwningView(View* v) { owningView_ = v; }
  void detachSublayer(Layer* layer);
  gfx::AffineTransform transformToRoot() const;
  void finishAnimation(const std::string& key, std::uint64_t serial, bool finished);
  bool redrawsFor(const LayerAnimation& animation) const;

  gfx::Rect bounds_;
  gfx::Point position_;
  gfx::Point anchorPoint_{0.5, 0.5};
  gfx::AffineTransform transform_;
  double zPosition_ = 0;
  double opacity_ = 1;
  bool hidden_ = false;
  gfx::Color backgroundColor_ = gfx::Color::clear();
  double cornerRadius_ = 0;
  double borderWidth_ = 0;
  gfx::Color borderColor_ = gfx::Color::black();
  bool masksToBounds_ = false;
  bool opaque_ = false;
  std::shared_ptr<Layer> mask_;
  gfx::Color shadowColor_ = gfx::Color::black();
  double shadowOpacity_ = 0;
  gfx::Size shadowOffset_{0, -3};
  double shadowRadius_ = 3;
  std::shared_ptr<const gfx::Image> contents_;
  ContentsGravity contentsGravity_ = ContentsGravity::Resize;
  double contentsScale_ = 1;
  std::string name_;
  bool needsDisplay_ = false;

  Layer* superlayer_ = nullptr;
  std::vector<std::shared_ptr<Layer>> sublayers_;
  View* owningView_ = nullptr;

  std::vector<std::pair<std::string, std::shared_ptr<RunningAnimation>>> animations_;
  std::uint64_t nextSerial_ = 1;
};

}  // namespace ui
