/*
 * Holds a layer's model properties and its place in a tree: sublayers are owned by shared
 * pointers, and the link up to the superlayer is a raw pointer. A property setter records the old
 * value and calls propertyChanged, which asks the owning view for an action or builds an implicit
 * basic animation, then passes it to addAnimation under the property's key. Each added animation
 * is copied, given a serial and, when its end is finite, a main-queue timer that calls
 * finishAnimation. Presentation values come from applying the animations to a detached copy of the
 * properties. A process-wide set of layers that hold animations lets removeEveryAnimation reach
 * all of them.
 */
#include "ui/Layer.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_set>

#include "fnd/RunLoop.h"
#include "ui/LayerAnimation.h"
#include "ui/Transaction.h"
#include "ui/View.h"
#include "ui/ViewAnimation.h"

namespace ui {

// serial tells an animation apart from a later one added under the same key, so a late timer
// cannot finish the wrong one. stopped ensures that notifyStop runs at most once per animation.
// timer is cancelled when the animation is removed early.
struct Layer::RunningAnimation {
  std::shared_ptr<LayerAnimation> animation;
  std::uint64_t serial = 0;
  std::shared_ptr<fnd::Cancellable> timer;
  bool stopped = false;
};

namespace {
// These read the matrix as a scale followed by a rotation. The y scale is the determinant divided
// by the x scale, so it is signed: {a=2, b=0, c=0, d=-3} gives 2 and -3.
double rotationOf(const gfx::AffineTransform& t) { return std::atan2(t.b, t.a); }
double scaleXOf(const gfx::AffineTransform& t) { return std::hypot(t.a, t.b); }
double scaleYOf(const gfx::AffineTransform& t) {
  double sx = scaleXOf(t);
  return sx == 0 ? std::hypot(t.c, t.d) : (t.a * t.d - t.b * t.c) / sx;
}
// Rebuilds the linear part from the two scales and the angle while keeping the translation. Any
// shear in t is not carried over.
gfx::AffineTransform withComponents(const gfx::AffineTransform& t, double sx, double sy,
                                    double angle) {
  double c = std::cos(angle), s = std::sin(angle);
  return {sx * c, sx * s, -sy * s, sy * c, t.tx, t.ty};
}
template <class T>
const T* as(const AnimationValue& v) {
  // Returns null when the variant holds another type, which makes every setValueForKeyPath branch
  // below fall through.
  return std::get_if<T>(&v);
}

// The layers that hold animations, for removeEveryAnimation(). A layer may go on any thread.
struct AnimatedLayers {
  std::mutex mutex;
  std::unordered_set<Layer*> layers;
};
AnimatedLayers& animatedLayers() {
  static auto* animated = new AnimatedLayers;  // layers may go at exit, after statics
  return *animated;
}
// Called only when animations_ turns from empty to non-empty or back, so the set holds exactly the
// layers that have animations.
void setAnimated(Layer* layer, bool animated) {
  auto& all = animatedLayers();
  std::lock_guard lock(all.mutex);
  if (animated) {
    all.layers.insert(layer);
  } else {
    all.layers.erase(layer);
  }
}
}  // namespace

Layer::Layer() = default;

Layer::~Layer() {
  // The layer leaves the set first, so removeEveryAnimation cannot lock it while it is being torn
  // down.
  if (!animations_.empty()) setAnimated(this, false);
  // Sublayers may outlive this layer through other owners, so their back pointers are cleared.
  for (auto& sub : sublayers_) sub->superlayer_ = nullptr;
  for (auto& [key, running] : animations_) {
    if (running->timer) running->timer->cancel();
    if (!running->stopped) {
      auto animation = running->animation;
      // Only the animation is captured, because the layer is gone by the time the block runs. Each
      // animation not yet stopped is reported as unfinished.
      fnd::mainQueue().async([animation] { notifyStop(animation, false); });
    }
  }
}

// Geometry --------------------------------------------------------------------

void Layer::setBounds(const gfx::Rect& b) {
  // Equal bounds produce no animation and no view callback.
  if (b == bounds_) return;
  gfx::Rect old = bounds_;
  bounds_ = b;
  propertyChanged("bounds", old);
  // The view hears only about size changes, not about moves of the bounds origin.
  if (owningView_ && old.size != b.size) owningView_->boundsSizeChanged(old.size);
}

void Layer::setPosition(gfx::Point p) { changeProperty(position_, p, "position"); }

void Layer::setAnchorPoint(gfx::Point p) { changeProperty(anchorPoint_, p, "anchorPoint"); }

void Layer::setTransform(const gfx::AffineTransform& t) { changeProperty(transform_, t, "transform"); }

// With the identity transform, bounds {0,0,100,50}, anchor (0.5,0.5) and position (60,40), the
// frame is {10,15,100,50}.
gfx::Rect Layer::frame() const { return transformToSuperlayer().apply(bounds_); }

void Layer::setFrame(const gfx::Rect& f) {
  // Standardizing first turns a negative width or height into a positive one with a shifted
  // origin.
  gfx::Rect r = f.standardized();
  // Under a transform the phone leaves the size to the bounds.
  if (transform_.isIdentity()) setBounds({bounds_.origin, r.size});
  // The position is the anchor's spot in the new frame. Frame {10,20,100,50} with anchor (0.5,0.5)
  // gives position (60,45).
  setPosition({r.x() + anchorPoint_.x * r.width(), r.y() + anchorPoint_.y * r.height()});
}

gfx::AffineTransform Layer::transformToSuperlayer() const {
  // The anchor is measured in bounds coordinates, including the bounds origin. The matrix moves
  // the anchor to 0,0, applies transform_, and then moves to position_.
  double ax = bounds_.x() + anchorPoint_.x * bounds_.width();
  double ay = bounds_.y() + anchorPoint_.y * bounds_.height();
  return gfx::AffineTransform::translation(-ax, -ay)
      .concat(transform_)
      .concat(gfx::AffineTransform::translation(position_.x, position_.y));
}

gfx::AffineTransform Layer::transformToRoot() const {
  gfx::AffineTransform t;
  // The loop stops at the topmost layer without applying that layer's own transform, so "root"
  // here means the topmost layer's coordinate space.
  for (const Layer* l = this; l->superlayer_; l = l->superlayer_) t = t.concat(l->transformToSuperlayer());
  return t;
}

gfx::Point Layer::convertPoint(gfx::Point p, const Layer* layer) const {
  gfx::Point root = transformToRoot().apply(p);
  // A null layer stands for that root space. Otherwise the point passes up to the root and then
  // down into the other layer.
  return layer ? layer->transformToRoot().inverted().apply(root) : root;
}

gfx::Point Layer::convertPointFrom(gfx::Point p, const Layer* layer) const {
  gfx::Point root = layer ? layer->transformToRoot().apply(p) : p;
  return transformToRoot().inverted().apply(root);
}

gfx::Rect Layer::convertRect(const gfx::Rect& r, const Layer* layer) const {
  gfx::AffineTransform t = transformToRoot();
  // The rect variants compose the same two matrices before applying them once.
  if (layer) t = t.concat(layer->transformToRoot().inverted());
  return t.apply(r);
}

gfx::Rect Layer::convertRectFrom(const gfx::Rect& r, const Layer* layer) const {
  gfx::AffineTransform t = layer ? layer->transformToRoot() : gfx::AffineTransform{};
  return t.concat(transformToRoot().inverted()).apply(r);
}

// Appearance ------------------------------------------------------------------

void Layer::setOpacity(double o) { changeProperty(opacity_, o, "opacity"); }

// hidden_ bypasses propertyChanged, so hiding never animates and never asks the view for an
// action. The mask does the same.
void Layer::setHidden(bool h) { hidden_ = h; }

void Layer::setBackgroundColor(gfx::Color c) { changeProperty(backgroundColor_, c, "backgroundColor"); }

void Layer::setCornerRadius(double r) { changeProperty(cornerRadius_, r, "cornerRadius"); }

void Layer::setBorderWidth(double w) { changeProperty(borderWidth_, w, "borderWidth"); }

void Layer::setBorderColor(gfx::Color c) { changeProperty(borderColor_, c, "borderColor"); }

void Layer::setMask(std::shared_ptr<Layer> m) { mask_ = std::move(m); }

void Layer::setShadowOpacity(double o) { changeProperty(shadowOpacity_, o, "shadowOpacity"); }

void Layer::setContents(std::shared_ptr<const gfx::Image> image) {
  contents_ = std::move(image);
  // Supplied contents count as drawn, so a pending redisplay is dropped.
  needsDisplay_ = false;
}

void Layer::drawContent(gfx::Context&) const {}

bool Layer::needsDisplayForKey(const std::string&) const { return false; }

bool Layer::redrawsFor(const LayerAnimation& animation) const {
  const std::string& path = animation.keyPath();
  // Only the first key path component is checked, so "bounds.size.width" asks about "bounds".
  return needsDisplayForKey(path.substr(0, path.find('.')));
}

bool Layer::needsDisplay() const {
  if (needsDisplay_) return true;
  fnd::Seconds now = fnd::Clock::current().now();
  for (const auto& [name, running] : animations_) {
    const auto& a = *running->animation;
    // Also true while an animation of a key that needs redrawing is active, from its begin time up
    // to, but not including, its end.
    if (redrawsFor(a) && now >= a.beginTime() && now < a.beginTime() + a.activeDuration()) return true;
  }
  return false;
}

// Tree ------------------------------------------------------------------------

void Layer::addSublayer(std::shared_ptr<Layer> layer) {
  // One past the end is clamped to the count, so the layer always goes on top, even when it is
  // already a sublayer here.
  insertSublayer(std::move(layer), sublayers_.size() + 1);
}

void Layer::insertSublayer(std::shared_ptr<Layer> layer, std::size_t index) {
  if (!layer || layer.get() == this) return;
  // Null and self are ignored. A layer with another parent is detached first, and the index is
  // clamped after that detach.
  if (layer->superlayer_) layer->superlayer_->detachSublayer(layer.get());
  index = std::min(index, sublayers_.size());
  layer->superlayer_ = this;
  sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), std::move(layer));
}

void Layer::insertSublayerBelow(std::shared_ptr<Layer> layer, const Layer* sibling) {
  if (!layer) return;
  // Detaching before the search keeps the sibling's index from counting the moved layer.
  if (layer->superlayer_ == this) detachSublayer(layer.get());
  auto it = std::find_if(sublayers_.begin(), sublayers_.end(),
                         [&](const auto& l) { return l.get() == sibling; });
  // A sibling that is absent or null sends the layer to the bottom, at index 0.
  insertSublayer(std::move(layer), it == sublayers_.end() ? 0 : static_cast<std::size_t>(it - sublayers_.begin()));
}

void Layer::insertSublayerAbove(std::shared_ptr<Layer> layer, const Layer* sibling) {
  if (!layer) return;
  if (layer->superlayer_ == this) detachSublayer(layer.get());
  auto it = std::find_if(sublayers_.begin(), sublayers_.end(),
                         [&](const auto& l) { return l.get() == sibling; });
  // Here an absent sibling sends the layer to the top instead.
  insertSublayer(std::move(layer), it == sublayers_.end() ? sublayers_.size()
                                                           : static_cast<std::size_t>(it - sublayers_.begin()) + 1);
}

void Layer::removeFromSuperlayer() {
  if (superlayer_) superlayer_->detachSublayer(this);
}

void Layer::detachSublayer(Layer* layer) {
  auto it = std::find_if(sublayers_.begin(), sublayers_.end(),
                         [&](const auto& l) { return l.get() == layer; });
  // A layer that is not a sublayer here is left as it is.
  if (it == sublayers_.end()) return;
  // Keep it alive until its link is cleared.
  auto keep = *it;
  sublayers_.erase(it);
  keep->superlayer_ = nullptr;
}

// Animations ------------------------------------------------------------------

void Layer::notifyStop(const std::shared_ptr<LayerAnimation>& animation, bool finished) {
  // The delegate hears first, then the stop block, each with the same finished flag.
  if (auto d = animation->delegate()) d->animationDidStop(*animation, finished);
  if (animation->stopBlock()) animation->stopBlock()(finished);
}

void Layer::addAnimation(const std::shared_ptr<LayerAnimation>& animation, const std::string& key) {
  if (!animation) return;
  // The copy is stored, so the caller's later changes to its animation do not reach the running
  // one.
  auto copy = animation->copy();
  fnd::Seconds now = fnd::Clock::current().now();
  // A begin time of zero or less means "from now": with the clock at 10 s and a delay of 0.5, the
  // animation begins at 10.5.
  if (copy->beginTime().count() <= 0) copy->setBeginTime(now + copy->delay());
  Transaction::animationAdded(*copy);

  auto running = std::make_shared<RunningAnimation>();
  running->animation = copy;
  running->serial = nextSerial_++;
  // An empty key gets a name from the serial, such as "#3", which no earlier animation holds. An
  // animation already under the same name is removed first and is told it stopped unfinished.
  std::string name = key.empty() ? "#" + std::to_string(running->serial) : key;
  removeAnimation(name);

  if (auto d = copy->delegate()) {
    // The start callback waits for the begin time, clamped to at least zero, and re-reads the
    // delegate when it fires.
    fnd::mainQueue().after(std::max(fnd::Seconds(0), copy->beginTime() - now),
                           [copy] { if (auto d = copy->delegate()) d->animationDidStart(*copy); });
  }
  fnd::Seconds end = copy->beginTime() + copy->activeDuration();
  // An infinite end gets no timer, so such an animation stays until it is removed.
  if (std::isfinite(end.count())) {
    std::weak_ptr<Layer> weak = weak_from_this();
    std::uint64_t serial = running->serial;
    // A layer not owned by a shared_ptr cannot be reached later; it just stops with the end.
    running->timer = fnd::mainQueue().after(std::max(fnd::Seconds(0), end - now), [weak, name, serial, copy] {
      if (auto self = weak.lock()) {
        self->finishAnimation(name, serial, true);
      } else {
        notifyStop(copy, true);
      }
    });
  }
  if (redrawsFor(*copy)) needsDisplay_ = true;
  // The set is updated before the entry is added, while the list is still known to be empty.
  if (animations_.empty()) setAnimated(this, true);
  animations_.emplace_back(name, std::move(running));
}

void Layer::finishAnimation(const std::string& key, std::uint64_t serial, bool finished) {
  // The entry must match both key and serial. A replaced or already removed animation makes this
  // return with no callback.
  auto it = std::find_if(animations_.begin(), animations_.end(),
                         [&](const auto& e) { return e.first == key && e.second->serial == serial; });
  if (it == animations_.end()) return;
  auto running = it->second;
  if (running->stopped) return;
  running->stopped = true;
  // The last step: the end value, or the model value again.
  if (redrawsFor(*running->animation)) needsDisplay_ = true;
  // An animation kept after completion stays listed and is still applied by applyAnimations. It is
  // marked stopped, so a later removal sends no second stop.
  if (running->animation->isRemovedOnCompletion()) {
    animations_.erase(it);
    if (animations_.empty()) setAnimated(this, false);
  }
  // Reported right away on the main queue, whereas removals report asynchronously.
  notifyStop(running->animation, finished);
}

std::shared_ptr<const LayerAnimation> Layer::animationForKey(const std::string& key) const {
  // When several entries share a name, the first one wins.
  for (const auto& [name, running] : animations_) {
    if (name == key) return running->animation;
  }
  return nullptr;
}

std::vector<std::string> Layer::animationKeys() const {
  std::vector<std::string> keys;
  for (const auto& [name, running] : animations_) keys.push_back(name);
  return keys;
}

void Layer::removeAnimation(const std::string& key) {
  auto it = std::find_if(animations_.begin(), animations_.end(),
                         [&](const auto& e) { return e.first == key; });
  if (it == animations_.end()) return;
  auto running = it->second;
  animations_.erase(it);
  if (animations_.empty()) setAnimated(this, false);
  if (redrawsFor(*running->animation)) needsDisplay_ = true;
  if (running->timer) running->timer->cancel();
  // The stop callback is queued, so the delegate and block run after the caller returns rather
  // than in the middle of its change. An animation that was already stopped gets nothing.
  if (!running->stopped) {
    running->stopped = true;
    auto animation = running->animation;
    fnd::mainQueue().async([animation] { notifyStop(animation, false); });
  }
}

void Layer::removeAllAnimations() {
  while (!animations_.empty()) removeAnimation(animations_.front().first);
}

void Layer::removeEveryAnimation() {
  // Strong pointers are collected under the lock and used after it is released.
  // removeAllAnimations reaches setAnimated, which locks the same non-recursive mutex.
  std::vector<std::shared_ptr<Layer>> held;
  {
    auto& all = animatedLayers();
    std::lock_guard lock(all.mutex);
    for (Layer* layer : all.layers) {
      // One not owned by a shared pointer stops with its animations' end.
      if (auto shared = layer->weak_from_this().lock()) held.push_back(std::move(shared));
    }
  }
  for (const auto& layer : held) layer->removeAllAnimations();
}

bool Layer::hasRunningAnimations() const {
  fnd::Seconds now = fnd::Clock::current().now();
  for (const auto& [name, running] : animations_) {
    const auto& a = *running->animation;
    // Animations that have not begun yet count, and one with an infinite end always counts.
    if (now < a.beginTime() + a.activeDuration()) return true;
  }
  return false;
}

void Layer::applyAnimations(Layer& target, fnd::Seconds now) const {
  // Animations apply in the order they were added. Each one reads the target's current value as
  // its model, so a later one builds on what earlier ones set.
  for (const auto& [name, running] : animations_) {
    const auto& a = *running->animation;
    auto model = target.valueForKeyPath(a.keyPath());
    // Key paths the layer does not know are skipped.
    if (!model) continue;
    if (auto v = a.presentationValue(now, *model)) target.setValueForKeyPath(a.keyPath(), *v);
  }
}

std::shared_ptr<Layer> Layer::presentationLayer() const {
  // The copy has no superlayer and no owning view, so the setters run by applyAnimations trigger
  // no actions.
  auto copy = copyProperties();
  applyAnimations(*copy, fnd::Clock::current().now());
  return copy;
}

AnimationValue Layer::presentedValue(const std::string& key, const AnimationValue& modelValue) const {
  // With no animations this returns the model value directly. Otherwise the given model value is
  // set on the copy first, so animations build on it rather than on the current property.
  if (animations_.empty()) return modelValue;
  auto copy = copyProperties();
  copy->setValueForKeyPath(key, modelValue);
  applyAnimations(*copy, fnd::Clock::current().now());
  return copy->valueForKeyPath(key).value_or(modelValue);
}

std::shared_ptr<Layer> Layer::copyProperties() const {
  auto copy = std::make_shared<Layer>();
  copyPropertiesInto(*copy);
  return copy;
}

// Only model properties are copied. The tree, animations, owning view and display flag stay
// behind.
void Layer::copyPropertiesInto(Layer& c) const {
  c.bounds_ = bounds_;
  c.position_ = position_;
  c.anchorPoint_ = anchorPoint_;
  c.transform_ = transform_;
  c.zPosition_ = zPosition_;
  c.opacity_ = opacity_;
  c.hidden_ = hidden_;
  c.backgroundColor_ = backgroundColor_;
  c.cornerRadius_ = cornerRadius_;
  c.borderWidth_ = borderWidth_;
  c.borderColor_ = borderColor_;
  c.masksToBounds_ = masksToBounds_;
  c.opaque_ = opaque_;
  c.mask_ = mask_;
  c.shadowColor_ = shadowColor_;
  c.shadowOpacity_ = shadowOpacity_;
  c.shadowOffset_ = shadowOffset_;
  c.shadowRadius_ = shadowRadius_;
  c.contents_ = contents_;
  c.contentsGravity_ = contentsGravity_;
  c.contentsScale_ = contentsScale_;
  c.name_ = name_;
}

// Actions ---------------------------------------------------------------------

bool Layer::hasImplicitAnimation(const std::string& key) const {
  // Shadow colour, offset and radius, zPosition, the hidden flag and the mask are not listed, so
  // they never animate implicitly.
  static const char* const kKeys[] = {"bounds", "position", "anchorPoint", "transform", "opacity",
                                      "backgroundColor", "cornerRadius", "borderWidth",
                                      "borderColor", "shadowOpacity"};
  return std::any_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return key == k; });
}

void Layer::propertyChanged(const std::string& key, const AnimationValue& oldValue) {
  std::shared_ptr<LayerAnimation> action;
  // A view-backed layer leaves the choice to the view. A standalone layer animates only while it
  // has a superlayer, actions are enabled and the key is listed.
  if (owningView_) {
    action = ViewAnimation::actionForViewLayer(*this, key, oldValue);
  } else if (superlayer_ && !Transaction::disableActions() && hasImplicitAnimation(key)) {
    auto basic = BasicAnimation::withKeyPath(key);
    // The animation starts from what is presented now, so a change made during a running animation
    // continues from the visible value instead of jumping.
    basic->setFromValue(presentedValue(key, oldValue));
    basic->setDuration(Transaction::animationDuration());
    basic->setTimingFunction(Transaction::animationTimingFunction().value_or(TimingFunction::defaultFunction()));
    action = basic;
  }
  // The property's key is used as the animation key, so a new change replaces the animation from
  // the previous one.
  if (action) addAnimation(action, key);
  if (needsDisplayForKey(key)) needsDisplay_ = true;
}

// Key paths -------------------------------------------------------------------

std::optional<AnimationValue> Layer::valueForKeyPath(const std::string& k) const {
  if (k == "position") return position_;
  if (k == "position.x") return position_.x;
  if (k == "position.y") return position_.y;
  if (k == "anchorPoint") return anchorPoint_;
  if (k == "bounds") return bounds_;
  if (k == "bounds.origin") return bounds_.origin;
  if (k == "bounds.size") return bounds_.size;
  if (k == "bounds.size.width") return bounds_.width();
  if (k == "bounds.size.height") return bounds_.height();
  if (k == "opacity") return opacity_;
  if (k == "transform") return transform_;
  // The derived components come from the transform on each read. An unknown key gives nullopt.
  if (k == "transform.rotation" || k == "transform.rotation.z") return rotationOf(transform_);
  if (k == "transform.scale" || k == "transform.scale.x") return scaleXOf(transform_);
  if (k == "transform.scale.y") return scaleYOf(transform_);
  if (k == "transform.translation") return gfx::Size{transform_.tx, transform_.ty};
  if (k == "transform.translation.x") return transform_.tx;
  if (k == "transform.translation.y") return transform_.ty;
  if (k == "backgroundColor") return backgroundColor_;
  if (k == "cornerRadius") return cornerRadius_;
  if (k == "borderWidth") return borderWidth_;
  if (k == "borderColor") return borderColor_;
  if (k == "shadowOpacity") return shadowOpacity_;
  if (k == "shadowColor") return shadowColor_;
  if (k == "shadowOffset") return shadowOffset_;
  if (k == "shadowRadius") return shadowRadius_;
  if (k == "zPosition") return zPosition_;
  return std::nullopt;
}

bool Layer::setValueForKeyPath(const std::string& k, const AnimationValue& v) {
  // Returns false for an unknown key or a value of the wrong type, such as a Point for "opacity".
  // Most keys go through their setters and can start actions, but shadow colour, offset, radius
  // and zPosition are assigned directly, so they never animate.
  const double* d = as<double>(v);
  if (k == "position" && as<gfx::Point>(v)) return setPosition(*as<gfx::Point>(v)), true;
  if (k == "position.x" && d) return setPosition({*d, position_.y}), true;
  if (k == "position.y" && d) return setPosition({position_.x, *d}), true;
  if (k == "anchorPoint" && as<gfx::Point>(v)) return setAnchorPoint(*as<gfx::Point>(v)), true;
  if (k == "bounds" && as<gfx::Rect>(v)) return setBounds(*as<gfx::Rect>(v)), true;
  if (k == "bounds.origin" && as<gfx::Point>(v)) return setBounds({*as<gfx::Point>(v), bounds_.size}), true;
  if (k == "bounds.size" && as<gfx::Size>(v)) return setBounds({bounds_.origin, *as<gfx::Size>(v)}), true;
  if (k == "bounds.size.width" && d) return setBounds({bounds_.x(), bounds_.y(), *d, bounds_.height()}), true;
  if (k == "bounds.size.height" && d) return setBounds({bounds_.x(), bounds_.y(), bounds_.width(), *d}), true;
  if (k == "opacity" && d) return setOpacity(*d), true;
  if (k == "transform" && as<gfx::AffineTransform>(v)) return setTransform(*as<gfx::AffineTransform>(v)), true;
  if ((k == "transform.rotation" || k == "transform.rotation.z") && d)
    return setTransform(withComponents(transform_, scaleXOf(transform_), scaleYOf(transform_), *d)), true;
  // "transform.scale" sets both axes to the same value and keeps the rotation.
  if (k == "transform.scale" && d)
    return setTransform(withComponents(transform_, *d, *d, rotationOf(transform_))), true;
  if (k == "transform.scale.x" && d)
    return setTransform(withComponents(transform_, *d, scaleYOf(transform_), rotationOf(transform_))), true;
  if (k == "transform.scale.y" && d)
    return setTransform(withComponents(transform_, scaleXOf(transform_), *d, rotationOf(transform_))), true;
  if (k == "transform.translation" && as<gfx::Size>(v)) {
    auto t = transform_;
    t.tx = as<gfx::Size>(v)->width;
    t.ty = as<gfx::Size>(v)->height;
    return setTransform(t), true;
  }
  if (k == "transform.translation.x" && d) {
    auto t = transform_;
    t.tx = *d;
    return setTransform(t), true;
  }
  if (k == "transform.translation.y" && d) {
    auto t = transform_;
    t.ty = *d;
    return setTransform(t), true;
  }
  if (k == "backgroundColor" && as<gfx::Color>(v)) return setBackgroundColor(*as<gfx::Color>(v)), true;
  if (k == "cornerRadius" && d) return setCornerRadius(*d), true;
  if (k == "borderWidth" && d) return setBorderWidth(*d), true;
  if (k == "borderColor" && as<gfx::Color>(v)) return setBorderColor(*as<gfx::Color>(v)), true;
  if (k == "shadowOpacity" && d) return setShadowOpacity(*d), true;
  if (k == "shadowColor" && as<gfx::Color>(v)) return shadowColor_ = *as<gfx::Color>(v), true;
  if (k == "shadowOffset" && as<gfx::Size>(v)) return shadowOffset_ = *as<gfx::Size>(v), true;
  if (k == "shadowRadius" && d) return shadowRadius_ = *d, true;
  if (k == "zPosition" && d) return zPosition_ = *d, true;
  return false;
}

}  // namespace ui
