/*
 * Clears what the app shows, hides every window, drops the application's delegate and ends any
 * ignoring of touches.
 */
#include "tests/e2e/ClosedApp.h"

#include "fnd/RunLoop.h"
#include "tests/support/ScreenLeftovers.h"
#include "ui/Application.h"
#include "ui/Window.h"

namespace qltest {

void closeTheApp() {
  clearScreenLeftovers();
  auto& application = ui::Application::shared();
  for (const auto& window : application.windows()) window->setHidden(true);
  application.setDelegate(nullptr);
  while (application.isIgnoringInteractionEvents()) application.endIgnoringInteractionEvents();
  // Drains the main loop so work these steps queued runs now rather than in the next session.
  fnd::RunLoop::main().runUntilIdle();
}

}  // namespace qltest
