#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/QLRootViewController.h"
#include "kit/QLNavigationController.h"
#include "tests/e2e/EndToEndApp.h"

namespace ui {
class View;
}

namespace qltest {

// What the app shows of 李静 (parent of 王小雨) on her tabs: her name and number, her child, her
// child's records, her class's feed, her class report's figures and her time range.
extern const std::vector<std::string> kHerTexts;
// Her avatar's address: no other parent is ever shown a picture from it.
extern const char* const kHerAvatar;

// The end-to-end app as one parent hands the device to the next: what the tests of that hand-over
// look at (every view the app holds, whoever shows it) and do (sign the next parent in).
class NextParentApp : public EndToEndApp {
 protected:
  std::shared_ptr<QLRootViewController> root() const;
  template <class Screen>
  std::shared_ptr<Screen> rootOf(const std::shared_ptr<QLNavigationController>& stack) const {
    return std::dynamic_pointer_cast<Screen>(stack->viewControllers().front());
  }

  // Taps 登录 on the start screen and signs `mobile` in; waits until the tabs were rebuilt for him.
  void signInFromTheStartScreen(const std::string& mobile);

  // A reply to a request of hers is the expiry of her sign-in: she is signed out as it lands,
  // and the relogin alert comes.
  void answerWithTheExpiry();

  // Sends one more request through the server; the flag holds once it is answered. Replies come
  // back in order, so by then an earlier one has been answered too.
  std::shared_ptr<const bool> sendOneRoundThroughTheServer();

  // Every view tree the app holds, each once: the windows on screen, what the root presents, and
  // every screen of every tab, shown or not, with their hidden and covered views.
  struct EveryView {
    std::string dump;                      // their view trees' dumps
    std::set<const ui::View*> views;       // every view in them
    std::vector<std::string> pictures;     // the addresses of their image views' pictures
  };
  EveryView lookAtEveryView() const;

  // A failure for each of `texts` that `dump` shows, with the line that shows it.
  static void expectNoneShown(const std::string& dump, const std::vector<std::string>& texts);
};

}  // namespace qltest
