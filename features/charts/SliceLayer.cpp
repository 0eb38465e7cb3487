/*
 * Gives each slice's two angles animation support. Explicit arc animations start from what is
 * currently shown. Key-path access routes the angle keys to the slice's fields and every other key
 * to the shape layer. Angle changes mark the layer for display, and presentation copies carry the
 * slice's own fields.
 */
#include "features/charts/SliceLayer.h"

#include "ui/LayerAnimation.h"
#include "ui/TextLayer.h"
#include "ui/TimingFunction.h"
#include "ui/Transaction.h"

std::shared_ptr<ui::TextLayer> SliceLayer::label() const {
  // A slice without sublayers has no label; a first sublayer that is not a text layer also gives
  // null.
  if (sublayers().empty()) return nullptr;
  return std::dynamic_pointer_cast<ui::TextLayer>(sublayers().front());
}

void SliceLayer::createArcAnimationForKey(const std::string& key, double from, double to,
                                          std::weak_ptr<ui::AnimationDelegate> delegate) {
  // An unset model angle means this key has never been shown, so the presentation has no value to
  // start from.
  const std::optional<double>& model = key == "startAngle" ? startAngle_ : endAngle_;
  auto arc = ui::BasicAnimation::withKeyPath(key);
  ui::AnimationValue shown = from;
  // A set angle starts the arc from the presentation value, so a reload mid-animation continues
  // from the shown angle instead of jumping.
  if (model) shown = *presentationLayer()->valueForKeyPath(key);
  arc->setFromValue(shown);
  arc->setToValue(to);
  arc->setDelegate(std::move(delegate));
  arc->setTimingFunction(ui::TimingFunction::defaultFunction());
  arc->setDuration(ui::Transaction::animationDuration());
  addAnimation(arc, key);
  // Setting the model last leaves the angle at `to` once the animation is removed.
  setValueForKeyPath(key, to);
}

void SliceLayer::setAngle(std::optional<double>& field, double angle, const std::string& key) {
  // An equal value sends no change notice; the first set compares against an empty optional, so it
  // always notifies, with 0 as the old value.
  if (field == angle) return;
  double old = field.value_or(0);
  field = angle;
  propertyChanged(key, old);
}

bool SliceLayer::needsDisplayForKey(const std::string& key) const {
  return key == "startAngle" || key == "endAngle" || ShapeLayer::needsDisplayForKey(key);
}

std::optional<ui::AnimationValue> SliceLayer::valueForKeyPath(const std::string& k) const {
  if (k == "startAngle") return startAngle();
  if (k == "endAngle") return endAngle();
  return ShapeLayer::valueForKeyPath(k);
}

bool SliceLayer::setValueForKeyPath(const std::string& k, const ui::AnimationValue& v) {
  const double* d = std::get_if<double>(&v);
  if (k == "startAngle" && d) return setStartAngle(*d), true;
  if (k == "endAngle" && d) return setEndAngle(*d), true;
  return ShapeLayer::setValueForKeyPath(k, v);
}

std::shared_ptr<ui::Layer> SliceLayer::copyProperties() const {
  // Presentation reads of the angles go through this copy, so the slice fields must be copied for
  // them to show.
  auto copy = std::make_shared<SliceLayer>();
  copyShapePropertiesInto(*copy);
  copy->value_ = value_;
  copy->percentage_ = percentage_;
  copy->startAngle_ = startAngle_;
  copy->endAngle_ = endAngle_;
  copy->isSelected_ = isSelected_;
  return copy;
}
