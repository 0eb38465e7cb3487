#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace qltest {

// Puts back, after each test, the process-wide state of the foundation that tests change on
// purpose: the app's environment variables, the calendar's default zone and locale, the settings, the home
// folder, the main bundle's resources and the clock. The state when this is made is the one every test gets, as a test
// that runs alone in its process finds it; the settings are put back to what the restored
// environment loads. Installed by every test binary's main (see
// installLeftoverChecks() of each layer), after the result printer.
class FoundationLeftovers final : public ::testing::EmptyTestEventListener {
 public:
  FoundationLeftovers();

  void OnTestEnd(const ::testing::TestInfo& test) override;

 private:
  std::map<std::string, std::string> environment_;
  std::string timeZone_;
  std::string locale_;
  std::string resources_;
  bool manualClock_;
};

// Gives the process a temporary home of its own (QUILLOR_HOME, removed at exit), then appends
// a FoundationLeftovers to the running program's listeners.
void installFoundationLeftoverChecks();

}  // namespace qltest
