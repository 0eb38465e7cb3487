#include "core/util/QLCutWriteSettlement.h"

#include <utility>

#include "core/net/SimRequest.h"
#include "core/services/QLUserService.h"

QLWriteOutcome QLCutWriteSettlement::outcomeOf(const fnd::Error& error) {
  if (!SimRequest::isCancellation(error)) return QLWriteOutcome::Failed;
  return SimRequest::wasTaken(error) ? QLWriteOutcome::Taken : QLWriteOutcome::Unknown;
}

bool QLCutWriteSettlement::settle(const fnd::Error& error, std::function<void()> taken,
                                  std::function<void()> unknown) {
  const QLWriteOutcome outcome = outcomeOf(error);
  if (outcome == QLWriteOutcome::Failed) return false;
  auto forHer = outcome == QLWriteOutcome::Taken ? std::move(taken) : std::move(unknown);
  if (!forHer) return true;
  auto& users = QLUserService::sharedUserService();
  // Someone is signed in again: she, or another parent, whose sign-in took her screens away.
  if (users.userAvailable()) {
    if (users.isHerReturn()) forHer();
    return true;
  }
  waiting_.push_back(std::move(forHer));
  if (returnObserver_) return true;
  returnObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
      kQLUserDidLoginNotification, nullptr, [this](const fnd::Notification&) {
        auto waiting = std::exchange(waiting_, {});
        // The last use of this: what runs may take the writer, and this with it, away.
        returnObserver_ = {};
        if (!QLUserService::sharedUserService().isHerReturn()) return;
        for (auto& run : waiting) run();
      });
  return true;
}
