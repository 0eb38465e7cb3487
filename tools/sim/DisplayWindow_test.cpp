/*
 * Runs DisplayWindow on SDL's offscreen video driver with an iPhone5 screen. Mouse events are
 * pushed into SDL's queue at the window positions that show chosen screen points, and the test
 * checks which touch events a button then receives. The test is skipped when no window can be
 * opened.
 */
#include "tools/sim/DisplayWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "fnd/Clock.h"
#include "ui/Button.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace sim {
namespace {

// SDL's offscreen driver stands in for a display; the mouse events are pushed as the
// desktop would send them, in window coordinates.
class DisplayWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The driver has to be chosen before open initializes the video subsystem.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ui::Screen::setMain(ui::ScreenClass::iPhone5);
    std::string error;
    display = DisplayWindow::open(error);
    if (!display) GTEST_SKIP() << error;
    // The window is looked up by its SDL id so that the test can read its size and address its
    // events.
    sdlWindow = SDL_GetWindowFromID(1);
    ASSERT_TRUE(sdlWindow);
  }

  // The window point that shows a screen point, letterboxing included.
  SDL_Point windowPoint(gfx::Point p) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(sdlWindow, &w, &h);
    double pixels = ui::Screen::main().scale();
    // 640×1136 is the iPhone5 screen in pixels, as chosen in SetUp. This works out the same fit
    // and centering that the logical size applies. For point (160, 222) at scale 2, the pixel is
    // (320, 444), multiplied by fit and offset by the bars.
    double fit = std::min(w / 640.0, h / 1136.0);
    double left = (w - 640 * fit) / 2, top = (h - 1136 * fit) / 2;
    return {static_cast<int>(left + p.x * pixels * fit), static_cast<int>(top + p.y * pixels * fit)};
  }

  void pushMouse(Uint32 type, gfx::Point p) {
    SDL_Point at = windowPoint(p);
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.windowID = SDL_GetWindowID(sdlWindow);
      event.motion.x = at.x;
      event.motion.y = at.y;
      // The button mask is given as a desktop would send it while dragging. DisplayWindow itself
      // relies on its own fingerDown_ flag.
      event.motion.state = SDL_BUTTON_LMASK;
    } else {
      event.button.windowID = SDL_GetWindowID(sdlWindow);
      event.button.button = SDL_BUTTON_LEFT;
      event.button.x = at.x;
      event.button.y = at.y;
      event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    SDL_PushEvent(&event);
  }

  // The member initializer runs before SetUp, so every touch the window sends carries this manual
  // clock's time.
  fnd::ManualClock& clock = fnd::useManualClock();
  std::unique_ptr<DisplayWindow> display;
  SDL_Window* sdlWindow = nullptr;
};

TEST_F(DisplayWindowTest, TheMouseIsTheFinger) {
  auto window = std::make_shared<ui::Window>();
  window->makeKeyAndVisible();
  std::vector<std::string> events;
  auto button = ui::Button::make(ui::ButtonType::System, {100, 200, 120, 44});
  button->setTitle("Go");
  button->addTarget([&](ui::Control&, const ui::Event*) { events.push_back("down"); }, ui::ControlEventTouchDown);
  button->addTarget([&](ui::Control&, const ui::Event*) { events.push_back("up inside"); },
                    ui::ControlEventTouchUpInside);
  button->addTarget([&](ui::Control&, const ui::Event*) { events.push_back("up outside"); },
                    ui::ControlEventTouchUpOutside);
  window->addSubview(button);
  display->present();

  // The button spans points 100–220 by 200–244, so both (160, 222) and (165, 225) lie inside it.
  // One handleEvents call drains all three queued events.
  pushMouse(SDL_MOUSEBUTTONDOWN, {160, 222});
  pushMouse(SDL_MOUSEMOTION, {165, 225});
  pushMouse(SDL_MOUSEBUTTONUP, {165, 225});
  EXPECT_TRUE(display->handleEvents());
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up inside"}));

  // A press that leaves the button far behind lets go outside it.
  pushMouse(SDL_MOUSEBUTTONDOWN, {160, 222});
  // (160, 500) is far below the button, so the release counts as outside.
  pushMouse(SDL_MOUSEMOTION, {160, 500});
  pushMouse(SDL_MOUSEBUTTONUP, {160, 500});
  display->handleEvents();
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up inside", "down", "up outside"}));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(display->handleEvents());
  EXPECT_TRUE(display->isClosed());
}

}  // namespace
}  // namespace sim
