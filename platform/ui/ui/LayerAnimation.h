#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fnd/Clock.h"
#include "ui/AnimationValue.h"
#include "ui/TimingFunction.h"

namespace ui {

class LayerAnimation;

// Told when an animation starts and stops; held weakly.
class AnimationDelegate {
 public:
  virtual ~AnimationDelegate() = default;
  virtual void animationDidStart(LayerAnimation&) {}
  virtual void animationDidStop(LayerAnimation&, bool /*finished*/) {}
};

enum class FillMode { Removed, Forwards, Backwards, Both };

// An animation of one key path of a layer, timed on the clock. A layer copies it when it is
// added, so changing the object afterwards does not change what runs.
class LayerAnimation {
 public:
  virtual ~LayerAnimation() = default;

  const std::string& keyPath() const { return keyPath_; }
  void setKeyPath(std::string k) { keyPath_ = std::move(k); }
  // Zero means the default 0.25 s.
  fnd::Seconds duration() const { return duration_; }
  void setDuration(fnd::Seconds d) { duration_ = d; }
  // Clock time (Clock::now) of the start; zero means "when added".
  fnd::Seconds beginTime() const { return beginTime_; }
  void setBeginTime(fnd::Seconds t) { beginTime_ = t; }
  // Offset added to the begin time when the layer takes the animation (view animations' delay).
  fnd::Seconds delay() const { return delay_; }
  void setDelay(fnd::Seconds d) { delay_ = d; }
  // Linear unless set (implicit and view animations set their own).
  const TimingFunction& timingFunction() const { return timing_; }
  void setTimingFunction(TimingFunction f) { timing_ = f; }
  // Cycles to run; infinity repeats for ever. Zero means one.
  double repeatCount() const { return repeatCount_; }
  void setRepeatCount(double n) { repeatCount_ = n; }
  bool autoreverses() const { return autoreverses_; }
  void setAutoreverses(bool a) { autoreverses_ = a; }
  bool isRemovedOnCompletion() const { return removedOnCompletion_; }
  void setRemovedOnCompletion(bool r) { removedOnCompletion_ = r; }
  FillMode fillMode() const { return fillMode_; }
  void setFillMode(FillMode m) { fillMode_ = m; }
  // Adds the animated value to the model value instead of replacing it.
  bool isAdditive() const { return additive_; }
  void setAdditive(bool a) { additive_ = a; }

  std::shared_ptr<AnimationDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<AnimationDelegate> d) { delegate_ = std::move(d); }
  // Runs with the delegate's didStop; used by view and transaction animations.
  void setStopBlock(std::function<void(bool finished)> b) { stopBlock_ = std::move(b); }
  const std::function<void(bool)>& stopBlock() const { return stopBlock_; }

  // Duration of one cycle (the 0.25 s default applied).
  fnd::Seconds effectiveDuration() const;
  // Whole active time: cycles × duration, doubled when autoreversing; infinite when repeating
  // for ever.
  fnd::Seconds activeDuration() const;
  // The value shown at `time` on the clock given the model value, or nothing when the
  // animation has no effect then (before it begins, or after it ends without fill).
  std::optional<AnimationValue> presentationValue(fnd::Seconds time,
                                                  const AnimationValue& model) const;

  virtual std::shared_ptr<LayerAnimation> copy() const = 0;

 protected:
  // The value at progress p in [0, 1] of one cycle, already timed.
  virtual std::optional<AnimationValue> valueAtProgress(double p,
                                                        const AnimationValue& model) const = 0;

 private:
  std::string keyPath_;
  fnd::Seconds duration_{0};
  fnd::Seconds beginTime_{0};
  fnd::Seconds delay_{0};
  TimingFunction timing_ = TimingFunction::linear();
  double repeatCount_ = 0;
  bool autoreverses_ = false;
  bool removedOnCompletion_ = true;
  FillMode fillMode_ = FillMode::Removed;
  bool additive_ = false;
  std::weak_ptr<AnimationDelegate> delegate_;
  std::function<void(bool)> stopBlock_;
};

// From, to and by values; a missing end is the model value (the phone's rules).
class BasicAnimation : public LayerAnimation {
 public:
  static std::shared_ptr<BasicAnimation> withKeyPath(std::string keyPath);

  const std::optional<AnimationValue>& fromValue() const { return from_; }
  void setFromValue(std::optional<AnimationValue> v) { from_ = std::move(v); }
  const std::optional<AnimationValue>& toValue() const { return to_; }
  void setToValue(std::optional<AnimationValue> v) { to_ = std::move(v); }
  const std::optional<AnimationValue>& byValue() const { return by_; }
  void setByValue(std::optional<AnimationValue> v) { by_ = std::move(v); }

  std::shared_ptr<LayerAnimation> copy() const override;

 protected:
  std::optional<AnimationValue> valueAtProgress(double p,
                                                const AnimationValue& model) const override;

 private:
  std::optional<AnimationValue> from_, to_, by_;
};

enum class CalculationMode { Linear, Discrete };

// Values at key times (evenly spaced when no key times are given).
class KeyframeAnimation : public LayerAnimation {
 public:
  static std::shared_ptr<KeyframeAnimation> withKeyPath(std::string keyPath);

  const std::vector<AnimationValue>& values() const { return values_; }
  void setValues(std::vector<AnimationValue> v) { values_ = std::move(v); }
  const std::vector<double>& keyTimes() const { return keyTimes_; }
  void setKeyTimes(std::vector<double> t) { keyTimes_ = std::move(t); }
  // One per segment; the segment is linear when missing.
  const std::vector<TimingFunction>& timingFunctions() const { return timingFunctions_; }
  void setTimingFunctions(std::vector<TimingFunction> f) { timingFunctions_ = std::move(f); }
  CalculationMode calculationMode() const { return mode_; }
  void setCalculationMode(CalculationMode m) { mode_ = m; }

  std::shared_ptr<LayerAnimation> copy() const override;

 protected:
  std::optional<AnimationValue> valueAtProgress(double p,
                                                const AnimationValue& model) const override;

 private:
  std::vector<AnimationValue> values_;
  std::vector<double> keyTimes_;
  std::vector<TimingFunction> timingFunctions_;
  CalculationMode mode_ = CalculationMode::Linear;
};

}  // namespace ui
