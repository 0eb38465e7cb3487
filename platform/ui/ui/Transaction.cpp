/*
 * Keeps one process-wide stack of nested transaction levels: begin() pushes a level, commit() pops
 * the innermost, setters write only to the top level, and getters search from the top down for the
 * first level that set a value. Each level owns a shared CompletionGroup. animationAdded() counts
 * a new animation against the group of every open level and wraps the animation's stop block so
 * each stop lowers those counts. A group's completion is posted to the main queue once its level
 * is committed and its count reaches zero, so commit() never runs it inline.
 */
#include "ui/Transaction.h"

#include <memory>
#include <vector>

#include "fnd/RunLoop.h"
#include "ui/LayerAnimation.h"

namespace ui {

namespace {
// Used when no open level sets a duration, including when no transaction is open.
constexpr double kDefaultDuration = 0.25;

// Animations still running that a transaction's completion waits for.
struct CompletionGroup {
  int pending = 0;
  bool committed = false;
  std::function<void()> completion;

  // All three conditions must hold: committed, nothing pending, and a completion set. Clearing the
  // moved-from function afterwards makes later calls from other stopping animations return early,
  // so the completion is posted once.
  void runWhenDone() {
    if (!committed || pending > 0 || !completion) return;
    fnd::mainQueue().async(std::move(completion));
    completion = nullptr;
  }
};

struct Level {
  std::optional<bool> disableActions;
  std::optional<fnd::Seconds> duration;
  std::optional<TimingFunction> timing;
  // Shared so the group outlives its level after commit() pops it; the stop blocks of animations
  // still running hold it.
  std::shared_ptr<CompletionGroup> group = std::make_shared<CompletionGroup>();
};

std::vector<Level>& levels() {
  static std::vector<Level> stack;
  return stack;
}

// Example: stack [duration 1 s][duration unset] yields 1 s, because the inner level is skipped and
// the outer level answers.
template <class T>
std::optional<T> innermost(std::optional<T> Level::*field) {
  auto& stack = levels();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    if ((*it).*field) return (*it).*field;
  }
  return std::nullopt;
}
}  // namespace

void Transaction::begin() { levels().emplace_back(); }

void Transaction::commit() {
  auto& stack = levels();
  if (stack.empty()) return;
  // The group is copied out before pop_back() destroys the level that held it.
  auto group = stack.back().group;
  stack.pop_back();
  group->committed = true;
  // With no animations added, pending is 0 and the completion is posted right here.
  group->runWhenDone();
}

bool Transaction::disableActions() { return innermost(&Level::disableActions).value_or(false); }

void Transaction::setDisableActions(bool disable) {
  // With no open transaction the value is silently dropped.
  if (!levels().empty()) levels().back().disableActions = disable;
}

fnd::Seconds Transaction::animationDuration() {
  return innermost(&Level::duration).value_or(fnd::Seconds(kDefaultDuration));
}

void Transaction::setAnimationDuration(fnd::Seconds d) {
  if (!levels().empty()) levels().back().duration = d;
}

std::optional<TimingFunction> Transaction::animationTimingFunction() {
  return innermost(&Level::timing);
}

void Transaction::setAnimationTimingFunction(std::optional<TimingFunction> f) {
  if (!levels().empty()) levels().back().timing = f;
}

void Transaction::setCompletionBlock(std::function<void()> block) {
  if (levels().empty()) {
    // Outside any transaction there is nothing to wait for.
    if (block) fnd::mainQueue().async(std::move(block));
    return;
  }
  // Replaces any block already set on this level; only the last one runs.
  levels().back().group->completion = std::move(block);
}

void Transaction::withoutActions(const std::function<void()>& changes) {
  begin();
  setDisableActions(true);
  if (changes) changes();
  commit();
}

void Transaction::animationAdded(LayerAnimation& animation) {
  std::vector<std::shared_ptr<CompletionGroup>> groups;
  // Every open level counts the animation, not only the innermost, so an outer completion also
  // waits for animations added inside nested transactions.
  for (auto& level : levels()) {
    ++level.group->pending;
    groups.push_back(level.group);
  }
  if (groups.empty()) return;
  auto previous = animation.stopBlock();
  // The previous stop block runs first and the groups are captured by value. The counts drop
  // whether or not the animation finished.
  animation.setStopBlock([previous, groups](bool finished) {
    if (previous) previous(finished);
    for (auto& g : groups) {
      --g->pending;
      g->runWhenDone();
    }
  });
}

}  // namespace ui
