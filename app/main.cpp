#include <cstdio>

#include "app/QuillorApp.h"
#include "fnd/RunLoop.h"
#include "fnd/Settings.h"
#include "ui/Application.h"
#include "ui/ApplicationDelegate.h"

int main() {
  // Without valid settings no request can be signed; say why and stop before any screen.
  try {
    (void)fnd::Settings::shared();
  } catch (const fnd::SettingsError& e) {
    std::fprintf(stderr, "quillor: %s\n", e.what());
    return 1;
  }
  QLRegisterClassLoadHooks();
  auto& application = ui::Application::shared();
  application.setDelegate(QLMakeAppDelegate());
  application.launch(fnd::Json::object());
  fnd::RunLoop::main().run();
  return 0;
}
