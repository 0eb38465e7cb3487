/*
 * Keeps the application's single first responder through a handshake. Becoming first asks the
 * current holder to resign and gives up if it refuses; once the change is made, the did-hook of
 * the responder gaining or losing the role runs. Unhandled touches pass to nextResponder and are
 * dropped where the chain ends.
 */
#include "ui/Responder.h"

#include "ui/Application.h"

namespace ui {

bool Responder::becomeFirstResponder() {
  auto& app = Application::shared();
  auto current = app.firstResponder();
  // If this responder is already first, the call succeeds without running the hook again.
  if (current.get() == this) return true;
  if (!canBecomeFirstResponder()) return false;
  if (current && !current->resignFirstResponder()) return false;
  app.setFirstResponder(shared_from_this());
  didBecomeFirstResponder();
  return true;
}

bool Responder::resignFirstResponder() {
  auto& app = Application::shared();
  // If this responder is not first, there is nothing to give up, so the call counts as success.
  if (app.firstResponder().get() != this) return true;
  if (!canResignFirstResponder()) return false;
  app.setFirstResponder(nullptr);
  didResignFirstResponder();
  return true;
}

bool Responder::isFirstResponder() const { return Application::shared().firstResponder().get() == this; }

void Responder::touchesBegan(const TouchList& touches, const Event& event) {
  if (auto next = nextResponder()) next->touchesBegan(touches, event);
}
void Responder::touchesMoved(const TouchList& touches, const Event& event) {
  if (auto next = nextResponder()) next->touchesMoved(touches, event);
}
void Responder::touchesEnded(const TouchList& touches, const Event& event) {
  if (auto next = nextResponder()) next->touchesEnded(touches, event);
}
void Responder::touchesCancelled(const TouchList& touches, const Event& event) {
  if (auto next = nextResponder()) next->touchesCancelled(touches, event);
}

}  // namespace ui
