#pragma once
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace ui {
enum class TouchPhase;
}  // namespace ui

namespace sim {

// The screen in an SDL2 window, scaled to fit the display and letterboxed when resized.
// The mouse is the finger: presses, moves while pressed and releases of the left button
// go to the app as touches, through hit-testing like any other. Works under Xvfb (SDL
// falls back to its software renderer). Main thread only; one window a process.
class DisplayWindow {
 public:
  // nullptr with the reason in `error` when there is no display.
  static std::unique_ptr<DisplayWindow> open(std::string& error);
  ~DisplayWindow();
  DisplayWindow(const DisplayWindow&) = delete;
  DisplayWindow& operator=(const DisplayWindow&) = delete;

  // Takes the pending window events. False once the window has been closed.
  bool handleEvents();
  // Shows the screen as the app draws it now.
  void present();
  bool isClosed() const { return closed_; }

 private:
  DisplayWindow() = default;
  // (x, y) is in the window's logical space: the screen's pixels.
  void sendTouch(ui::TouchPhase phase, int x, int y);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
  double scale_ = 1;
  bool fingerDown_ = false;
  bool closed_ = false;
};

}  // namespace sim
