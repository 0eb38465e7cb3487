#pragma once
#include <gtest/gtest.h>

namespace qltest {

// Puts back, after each test, what the app keeps for the whole process: takes off the screen
// what the test left there (tips, alerts, the app's alert queue, pop-ups, presented screens,
// the guide, running animations), lets the link panels of gone screens go, ends the relogin
// manager's handling, forgets the push ids bound, the configuration read and the children
// tab's lists, signs out whoever is still signed in, and ends the pictures' downloads (later
// ones go over the network's transport again). Runs before the UI layer's and the
// foundation's checks, which then find their state as the app left it.
class AppLeftovers final : public ::testing::EmptyTestEventListener {
 public:
  // The system version, the screen class, the idiom and the model are read once a process,
  // by whoever asks first: read here under the default device before the first test that
  // does not begin a process (a *FreshProcessTest, which makes that first read itself), so
  // no test's own version or screen becomes every later test's.
  void OnTestStart(const ::testing::TestInfo& test) override;
  void OnTestEnd(const ::testing::TestInfo& test) override;

 private:
  bool deviceRead_ = false;
};

// Forgets the push registration an app of the process made: the ids it bound, which the push
// service reads from the defaults once a process, and the device token of its launch. Both
// outlive the home they came from: the next sign-in would send those ids, or bind the channel
// again with a token another home's launch never had, and the server would keep a device
// for her that is no longer there.
void forgetPushRegistration();

// Appends the UI layer's checks (with the foundation's) and an AppLeftovers to the running
// program's listeners.
void installAppLeftoverChecks();

}  // namespace qltest
