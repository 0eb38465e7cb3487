#include "fnd-testing/FoundationLeftovers.h"

#include <cstdlib>
#include <memory>

#include "fnd-testing/TemporaryFolder.h"
#include "fnd/Bundle.h"
#include "fnd/Calendar.h"
#include "fnd/Clock.h"
#include "fnd/Paths.h"
#include "fnd/Settings.h"

extern char** environ;

namespace qltest {
namespace {

// The variables the app reads (its settings, its home) and those its home falls back on.
// Only these: the platform sets others for the whole process on first use (the private
// display of the web views), which must stay for the later tests.
bool isTheAppsVariable(const std::string& name) {
  return name.starts_with("QUILLOR_") || name == "HOME" || name == "XDG_DATA_HOME";
}

std::map<std::string, std::string> currentEnvironment() {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string text = *entry;
    const auto equals = text.find('=');
    if (equals == std::string::npos) continue;
    std::string name = text.substr(0, equals);
    if (isTheAppsVariable(name)) variables.emplace(std::move(name), text.substr(equals + 1));
  }
  return variables;
}

// As the restored environment loads them. Nothing here loads them before the first test ends:
// a test of their first load may be the first of the process.
void restoreSettings() {
  try {
    const fnd::Settings loaded = fnd::Settings::loadFromEnvironment();
    if (!(fnd::Settings::shared() == loaded)) fnd::Settings::override(loaded);
  } catch (const fnd::SettingsError&) {
    // Without a configuration the tests that need one say so themselves.
  }
}

}  // namespace

FoundationLeftovers::FoundationLeftovers()
    : environment_(currentEnvironment()),
      timeZone_(fnd::Calendar::defaultTimeZone()),
      locale_(fnd::Calendar::defaultLocale()),
      resources_(fnd::Bundle::main().resourcesDir()),
      manualClock_(fnd::Clock::current().isManual()) {}

void FoundationLeftovers::OnTestEnd(const ::testing::TestInfo&) {
  // Only what changed is written: other threads may be reading the environment.
  const auto now = currentEnvironment();
  for (const auto& [name, value] : now) {
    if (!environment_.contains(name)) unsetenv(name.c_str());
  }
  for (const auto& [name, value] : environment_) {
    const auto found = now.find(name);
    if (found == now.end() || found->second != value) setenv(name.c_str(), value.c_str(), 1);
  }
  if (fnd::Calendar::defaultTimeZone() != timeZone_) fnd::Calendar::setDefaultTimeZone(timeZone_);
  if (fnd::Calendar::defaultLocale() != locale_) fnd::Calendar::setDefaultLocale(locale_);
  restoreSettings();
  if (fnd::Bundle::main().resourcesDir() != resources_) fnd::Bundle::main().setResourcesDir(resources_);
  // A temporary home is gone with its test: the next test's files would land in a folder of
  // nobody's, made again on first use.
  fnd::Paths::resetHome();
  // Work a test left on the run loop keeps what was left of its delay, on the new clock too.
  if (!manualClock_ && fnd::Clock::current().isManual()) {
    fnd::Clock::install(std::make_shared<fnd::RealClock>());
  }
}

void installFoundationLeftoverChecks() {
  // The process's own home between the tests' temporary ones: what a test's clean-up stores
  // there reaches neither the user's data nor a test process running beside this one (a
  // cache folder one of them empties while another writes to it).
  static const TemporaryFolder home;
  setenv("QUILLOR_HOME", home.path().c_str(), 1);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FoundationLeftovers);
}

}  // namespace qltest
