/*
 * Shows the app's screen in an SDL2 window and turns left-button mouse input into touches. open
 * sizes the window to the screen's native pixels, shrunk to fit the display, and sets up a
 * renderer whose logical size is those pixels. With that, SDL reports mouse positions in screen
 * pixels. handleEvents turns button and motion events into touches sent to ui::Application in
 * points, and it tracks closing. present copies the screen's rendered image into a streaming
 * texture and draws it. The fingerDown_ and closed_ flags are the only state kept between calls.
 */
#include "tools/sim/DisplayWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "fnd/Clock.h"
#include "gfx/Image.h"
#include "ui/Application.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/Touch.h"

namespace sim {

namespace {
// A touch id of its own, so the mouse never continues a touch a script began.
constexpr int kMouseFinger = 100;
// Room left for the desktop's own bars.
constexpr double kDisplayShare = 0.9;
}  // namespace

// On each failure path the partly built window is returned as nullptr. Its destructor then frees
// whatever was created and balances the SDL_InitSubSystem call.
std::unique_ptr<DisplayWindow> DisplayWindow::open(std::string& error) {
  // Ctrl-C and the like end the simulator as they would without a window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<DisplayWindow> w(new DisplayWindow());
  const ui::Screen& screen = ui::Screen::main();
  w->scale_ = screen.scale();
  // The screen's native bounds are in pixels. Rounding them gives the size of both the texture and
  // the logical render size.
  w->pixelWidth_ = static_cast<int>(std::lround(screen.nativeBounds().width()));
  w->pixelHeight_ = static_cast<int>(std::lround(screen.nativeBounds().height()));

  double fit = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // fit is at most 1, so the window never opens larger than the screen's pixels. For example, a
    // 640×1136 screen on a 1920×1080 usable area gets fit = 972/1136 ≈ 0.856, which gives a window
    // of about 547×972. If the usable bounds cannot be read, fit stays at 1.
    fit = std::min({1.0, usable.w * kDisplayShare / w->pixelWidth_, usable.h * kDisplayShare / w->pixelHeight_});
  }
  int width = std::max(1, static_cast<int>(w->pixelWidth_ * fit));
  int height = std::max(1, static_cast<int>(w->pixelHeight_ * fit));

  w->window_ = SDL_CreateWindow("quillor-sim", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, SDL_WINDOW_RESIZABLE);
  if (w->window_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, 0);
  if (w->renderer_) {
    // SDL reads this hint when a texture is created, so it must be set before SDL_CreateTexture
    // for the scaled picture to be filtered linearly.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The logical size keeps the picture's proportions and maps mouse positions back to it.
    SDL_RenderSetLogicalSize(w->renderer_, w->pixelWidth_, w->pixelHeight_);
    w->texture_ = SDL_CreateTexture(w->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    w->pixelWidth_, w->pixelHeight_);
  }
  if (!w->texture_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  return w;
}

DisplayWindow::~DisplayWindow() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void DisplayWindow::sendTouch(ui::TouchPhase phase, int x, int y) {
  // Dividing by the scale turns pixels into points. At scale 2, pixel (320, 444) becomes point
  // (160, 222). The time comes from the current fnd::Clock, so a manual clock also governs mouse
  // touches.
  gfx::Point point{x / scale_, y / scale_};
  ui::Application::shared().sendTouch(kMouseFinger, phase, point,
                                      fnd::Clock::current().now());
}

bool DisplayWindow::handleEvents() {
  SDL_Event event;
  // Polling stops once the window is closed, which leaves any later events in the queue.
  while (!closed_ && SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        closed_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        // Only the left button counts. fingerDown_ ignores a second press before a release, and it
        // drops motion while no button is held, so each touch is exactly one Began, any number of
        // Moved, and one Ended.
        if (event.button.button == SDL_BUTTON_LEFT && !fingerDown_) {
          fingerDown_ = true;
          sendTouch(ui::TouchPhase::Began, event.button.x, event.button.y);
        }
        break;
      case SDL_MOUSEMOTION:
        if (fingerDown_) sendTouch(ui::TouchPhase::Moved, event.motion.x, event.motion.y);
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && fingerDown_) {
          fingerDown_ = false;
          sendTouch(ui::TouchPhase::Ended, event.button.x, event.button.y);
        }
        break;
      default:
        break;
    }
  }
  return !closed_;
}

void DisplayWindow::present() {
  auto image = ui::Renderer::renderScreen();
  // A missing image, or one whose size differs from the texture, is not uploaded, and the previous
  // frame is shown again. The row pitch is 4 bytes per ARGB8888 pixel.
  if (image && image->pixelWidth() == pixelWidth_ && image->pixelHeight() == pixelHeight_) {
    SDL_UpdateTexture(texture_, nullptr, image->argbPixels(), pixelWidth_ * 4);
  }
  // Clearing to black fills the letterbox bars that appear when the window's shape differs from
  // the screen's.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

}  // namespace sim
