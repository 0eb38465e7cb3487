#include "app/QuillorApp.h"
#include "fnd/RunLoop.h"
#include "ui/Application.h"
#include "ui/ApplicationDelegate.h"

int main() {
  QLRegisterClassLoadHooks();
  auto& application = ui::Application::shared();
  application.setDelegate(QLMakeAppDelegate());
  application.launch(fnd::Json::object());
  fnd::RunLoop::main().run();
  return 0;
}
