#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/EndToEndApp.h"

namespace ui {
class Control;
class ViewController;
}  // namespace ui

// A fresh launch with nobody signed in against the session's own demo server, for the tests
// of the account flow: scripts through the simulator's runner, the server's request log and
// the SMS codes it sends.
class SignedOutSessionTest : public qltest::EndToEndApp {
 protected:
  void SetUp() override;
  // Runs after the session has started and before the app launches: the server's answers
  // that the launch already asks for are set up here.
  virtual void beforeLaunch() {}

  // Waits in real time for the server to have seen `count` requests to `path`.
  bool serverSaw(const std::string& path, std::size_t count) const;
  // The text of the tip shown now; empty when none.
  static std::string tipText();
  // Whether a loading (an overlay without a text) is still shown.
  static bool loadingShown();
  // The page on top of the account flow, or of what the flow presents.
  static std::shared_ptr<ui::ViewController> topPage();
  // For each kind of fault (a server code, a reply that is no JSON, a dropped connection) on
  // `path`: `script` runs and sends the request, the fault's text shows once the reply is in,
  // no loading is left, `page` stays on top and `control` usable. The fault is cleared at
  // the end.
  void expectEachFaultKeepsThePage(const std::string& path, const std::string& script,
                                   const std::shared_ptr<ui::ViewController>& page,
                                   const ui::Control& control);
  // The six digits of the latest SMS to `mobile`, waiting for one to come when `count`
  // have not yet; empty when none came.
  std::string smsCode(const std::string& mobile, std::size_t count = 1);

 private:
  mutable std::mutex smsMutex_;
  std::vector<std::pair<std::string, std::string>> sms_;  // mobile, text
};
