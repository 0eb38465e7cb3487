#pragma once
#include <functional>
#include <memory>

namespace webview {

class WebPage;
class WebView;

// What the engine has started for pages, as tests and benchmarks see it.
struct WebEngineState {
  // GTK runs on a display and the web context stands.
  bool running = false;
  // Engine pages made so far, each with a web process of its own (a started page included).
  int pagesMade = 0;
  // A page started ahead waits for the next view; ready once its web process has answered.
  bool pageWaiting = false;
  bool pageReady = false;

  bool operator==(const WebEngineState&) const = default;
};

// What the web engine's module offers the light part of the component. The engine
// (WebKitGTK, GTK and a private display) is heavy to load, so a program that may never show
// a page (the simulator) opens the module only when a page is first made; programs that
// link the engine in (tests, the app) have it at once.
struct WebEngineModule {
  std::unique_ptr<WebPage> (*makePage)(WebView& view);
  // Ends the web session of the sign-in in use (see WebView::endSession), then calls `done`
  // on the main run loop.
  void (*endSession)(std::function<void()> done);
  // Starts the engine and one page of `width` × `height` points with its web process, a
  // step at each idle moment of the main run loop, for the next page made to take.
  void (*startWhenIdle)(double width, double height);
  WebEngineState (*state)();
};

inline constexpr const char* kWebEngineModuleFile = "quillor-web-engine.so";
inline constexpr const char* kWebEngineModuleSymbol = "quillor_web_engine_module";

// The engine: linked in, else opened beside the executable on the first call; a program
// whose module is missing stops with the reason. Main thread only.
const WebEngineModule& webEngineModule();
// The engine when it is linked in or already opened, else null: work that the engine's
// absence makes trivial need not load it.
const WebEngineModule* webEngineModuleIfLoaded();

}  // namespace webview
