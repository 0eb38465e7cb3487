/*
 * Turns an animation's timing into a shown value. presentationValue maps clock time to a progress
 * within one cycle, covering repeats, autoreverse and fill, then shapes it with the timing
 * function and asks the subclass's valueAtProgress for the value there. When the animation is
 * additive, the model value is added last. BasicAnimation fills missing from/to ends with the
 * model value; KeyframeAnimation interpolates a list of values at key times.
 */
#include "ui/LayerAnimation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ui {

namespace {
constexpr double kDefaultDuration = 0.25;
}

fnd::Seconds LayerAnimation::effectiveDuration() const {
  return duration_.count() > 0 ? duration_ : fnd::Seconds(kDefaultDuration);
}

fnd::Seconds LayerAnimation::activeDuration() const {
  // Infinite repeats make the active time infinite, so presentationValue never reaches its
  // after-end branch for them.
  if (std::isinf(repeatCount_)) return fnd::Seconds(std::numeric_limits<double>::infinity());
  // Zero repeats count as one cycle: 0.1 s, autoreversing, with 3 repeats gives 3 × 0.2 = 0.6 s.
  double cycles = repeatCount_ > 0 ? repeatCount_ : 1;
  double cycle = effectiveDuration().count() * (autoreverses_ ? 2 : 1);
  return fnd::Seconds(cycles * cycle);
}

std::optional<AnimationValue> LayerAnimation::presentationValue(fnd::Seconds time,
                                                                const AnimationValue& model) const {
  double d = effectiveDuration().count();
  double t = (time - beginTime_).count();
  double active = activeDuration().count();
  double progress;
  if (t < 0) {
    if (fillMode_ != FillMode::Backwards && fillMode_ != FillMode::Both) return std::nullopt;
    progress = 0;
  } else if (t >= active) {
    if (fillMode_ != FillMode::Forwards && fillMode_ != FillMode::Both) return std::nullopt;
    // The resting progress comes from the fractional part of the cycle count. Whole counts rest at
    // 1, or at 0 when autoreversing; an autoreversing 0.75 rests at 0.5 on the way back.
    double cycles = repeatCount_ > 0 ? repeatCount_ : 1;
    double frac = cycles - std::floor(cycles);
    if (autoreverses_) {
      progress = frac == 0 ? 0 : (frac <= 0.5 ? frac * 2 : 2 - frac * 2);
    } else {
      progress = frac == 0 ? 1 : frac;
    }
  } else {
    double cycle = autoreverses_ ? 2 * d : d;
    double local = std::fmod(t, cycle);
    // E.g. d = 0.1 with autoreverse and t = 0.15: local 0.15 mirrors to 0.05, so progress is 0.5.
    if (autoreverses_ && local > d) local = 2 * d - local;
    progress = local / d;
  }
  auto value = valueAtProgress(timing_.evaluate(progress), model);
  if (value && additive_) return addValues(model, *value);
  return value;
}

std::shared_ptr<BasicAnimation> BasicAnimation::withKeyPath(std::string keyPath) {
  auto a = std::make_shared<BasicAnimation>();
  a->setKeyPath(std::move(keyPath));
  return a;
}

std::shared_ptr<LayerAnimation> BasicAnimation::copy() const {
  return std::make_shared<BasicAnimation>(*this);
}

std::optional<AnimationValue> BasicAnimation::valueAtProgress(double p,
                                                              const AnimationValue& model) const {
  AnimationValue from = model, to = model;
  if (from_ && to_) {
    from = *from_;
    to = *to_;
  } else if (from_ && by_) {
    from = *from_;
    to = addValues(*from_, *by_);
  } else if (by_ && to_) {
    to = *to_;
    // With by and to set, from is found by calling interpolate from to toward to plus by at -1,
    // one step back.
    from = interpolate(*to_, addValues(*to_, *by_), -1);
  } else if (from_) {
    from = *from_;
  } else if (to_) {
    to = *to_;
  } else if (by_) {
    to = addValues(model, *by_);
  }
  return interpolate(from, to, p);
}

std::shared_ptr<KeyframeAnimation> KeyframeAnimation::withKeyPath(std::string keyPath) {
  auto a = std::make_shared<KeyframeAnimation>();
  a->setKeyPath(std::move(keyPath));
  return a;
}

std::shared_ptr<LayerAnimation> KeyframeAnimation::copy() const {
  return std::make_shared<KeyframeAnimation>(*this);
}

std::optional<AnimationValue> KeyframeAnimation::valueAtProgress(double p,
                                                                 const AnimationValue&) const {
  const std::size_t n = values_.size();
  if (n == 0) return std::nullopt;
  if (n == 1) return values_[0];
  if (mode_ == CalculationMode::Discrete) {
    if (keyTimes_.size() == n) {
      std::size_t i = 0;
      while (i + 1 < n && keyTimes_[i + 1] <= p) ++i;
      return values_[i];
    }
    // Without matching key times, each value holds for an equal share of the cycle: three values
    // at p = 0.5 give index 1, and p = 1 clamps to the last.
    return values_[std::min<std::size_t>(static_cast<std::size_t>(p * n), n - 1)];
  }
  std::vector<double> times = keyTimes_;
  if (times.size() != n) {
    times.resize(n);
    for (std::size_t i = 0; i < n; ++i) times[i] = static_cast<double>(i) / (n - 1);
  }
  if (p <= times.front()) return values_.front();
  if (p >= times.back()) return values_.back();
  // Picks the last segment whose start is at or before p. E.g. key times 0, 0.8, 1 with p = 0.9
  // give segment 1 and local 0.5.
  std::size_t i = 0;
  while (i + 2 < n && times[i + 1] <= p) ++i;
  double span = times[i + 1] - times[i];
  // Equal key times make a zero span, which is taken as the segment's end.
  double local = span > 0 ? (p - times[i]) / span : 1;
  if (i < timingFunctions_.size()) local = timingFunctions_[i].evaluate(local);
  return interpolate(values_[i], values_[i + 1], local);
}

}  // namespace ui
