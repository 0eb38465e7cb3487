/*
 * Tests weakCall, which wraps a member function or a lambda taking the owner first into a
 * std::function tied to an owner held by shared_ptr. While the owner lives, each call reaches it.
 * After it dies, calls do nothing, and holding the callbacks does not keep it alive. Extra
 * trailing arguments the wrapped method does not take are dropped. Screen writes into a string
 * owned by the test, so that string still shows any call made after the Screen is gone.
 */
#include "fnd/WeakCall.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace fnd {
namespace {

// Writes to a history outside itself, so calls after its death would show.
class Screen : public std::enable_shared_from_this<Screen> {
 public:
  explicit Screen(std::string& history) : history(history) {}
  void refresh() { history += "refresh;"; }
  void show(const std::string& text, int count) { history += text + "x" + std::to_string(count) + ";"; }
  // Binds through the object itself rather than a shared_ptr. Screen derives from
  // enable_shared_from_this, and these tests only create it with make_shared.
  std::function<void()> refreshLater() { return weakCall(*this, &Screen::refresh); }
  std::string& history;
};

TEST(WeakCallTest, CallsTheOwnerWhileItLivesAndNothingAfter) {
  std::string history;
  auto screen = std::make_shared<Screen>(history);
  std::function<void(const std::string&, int)> show = weakCall(screen, &Screen::show);
  std::function<void()> refresh = screen->refreshLater();
  // The lambda receives the owner as its first parameter, followed by the call's own arguments.
  std::function<void(int)> lambda = weakCall(screen, [](Screen& s, int n) { s.history += "lambda" + std::to_string(n) + ";"; });
  show("hi", 2);
  refresh();
  lambda(7);
  EXPECT_EQ(history, "hix2;refresh;lambda7;");

  // The weak_ptr is taken before reset so the test can check that none of the three callbacks
  // holds a strong reference.
  std::weak_ptr<Screen> weak = screen;
  screen.reset();
  EXPECT_TRUE(weak.expired()) << "the callbacks must not keep their owner alive";
  show("late", 1);
  refresh();
  lambda(8);
  EXPECT_EQ(history, "hix2;refresh;lambda7;");
}

TEST(WeakCallTest, DropsArgumentsTheMethodDoesNotTake) {
  std::string history;
  auto screen = std::make_shared<Screen>(history);
  // refresh takes no parameters, so the int and string passed to onEvent are ignored.
  std::function<void(int, const std::string&)> onEvent = weakCall(screen, &Screen::refresh);
  onEvent(3, "tap");
  EXPECT_EQ(history, "refresh;");
}

}  // namespace
}  // namespace fnd
