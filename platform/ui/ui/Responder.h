#pragma once
#include <memory>
#include <vector>

namespace ui {

class Touch;
class Event;
using TouchList = std::vector<std::shared_ptr<Touch>>;

// The edit commands the menu controller offers.
enum class EditAction { Copy };

// Base of everything that takes events: views, windows, the application and controllers.
// Touches a responder does not handle travel up the responder chain.
class Responder : public std::enable_shared_from_this<Responder> {
 public:
  virtual ~Responder() = default;

  // The next link of the chain: a view's controller, else its superview; a controller's
  // view's superview; a window's application. Null at the end.
  virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }

  // Around the layout pass of a view this responder owns (a controller's view).
  virtual void willLayoutOwnedView() {}
  virtual void didLayoutOwnedView() {}

  virtual bool canBecomeFirstResponder() const { return false; }
  virtual bool canResignFirstResponder() const { return true; }
  // Asks the current first responder to resign, then takes its place; false when refused.
  virtual bool becomeFirstResponder();
  virtual bool resignFirstResponder();
  bool isFirstResponder() const;

  // Whether the menu offers the command while this responder is first; none by default.
  virtual bool canPerformAction(EditAction) const { return false; }
  virtual void copy() {}

  // Default behaviour passes the touches to nextResponder().
  virtual void touchesBegan(const TouchList& touches, const Event& event);
  virtual void touchesMoved(const TouchList& touches, const Event& event);
  virtual void touchesEnded(const TouchList& touches, const Event& event);
  virtual void touchesCancelled(const TouchList& touches, const Event& event);

  // shared_from_this() cast to the caller's class.
  template <class T>
  std::shared_ptr<T> sharedAs() {
    return std::dynamic_pointer_cast<T>(shared_from_this());
  }
  template <class T>
  std::shared_ptr<const T> sharedAs() const {
    return std::dynamic_pointer_cast<const T>(shared_from_this());
  }

 protected:
  // Hooks for subclasses that must react when they gain or lose first-responder status
  // by any route (their own call or another responder taking over).
  virtual void didBecomeFirstResponder() {}
  virtual void didResignFirstResponder() {}

 private:
  friend class Application;
};

}  // namespace ui
