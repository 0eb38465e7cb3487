#pragma once
#include <functional>

class QLAlertContainerView;

// What a container asks of the view it shows. Every message is optional. The transition
// messages default to running their completion at once: the container's queue waits for
// that completion, so a delegate that does not animate must still not stall it. A delegate
// that animates calls each completion exactly once.
class QLAlertContainerViewDelegate {
 public:
  virtual ~QLAlertContainerViewDelegate() = default;

  virtual void alertContainerViewWillShow(QLAlertContainerView&) {}
  virtual void alertContainerViewDidShow(QLAlertContainerView&) {}
  virtual void alertContainerViewWillDismiss(QLAlertContainerView&) {}
  virtual void alertContainerViewDidDismiss(QLAlertContainerView&) {}
  virtual void alertContainerViewNeedSetUpDetailContent(QLAlertContainerView&) {}
  virtual void alertContainerViewNeedValidateLayout(QLAlertContainerView&) {}
  virtual void alertContainerViewNeedInValidateLayout(QLAlertContainerView&) {}
  virtual void alertContainerViewNeedResetTransition(QLAlertContainerView&) {}
  virtual void alertContainerViewTransitionInCompletion(QLAlertContainerView&, std::function<void()> completion) {
    completion();
  }
  virtual void alertContainerViewTransitionOutCompletion(QLAlertContainerView&, std::function<void()> completion) {
    completion();
  }
};
