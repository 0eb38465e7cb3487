#include <functional>
#include <memory>

#include "webview/WebEngine.h"
#include "webview/WebEngineModule.h"
#include "webview/WebKitPage.h"

// The web engine module's entry point: what the light part of the component asks of the
// engine. Also linked straight into programs that always want the engine.
extern "C" __attribute__((visibility("default"))) const webview::WebEngineModule* quillor_web_engine_module() {
  static const webview::WebEngineModule module{
      [](webview::WebView& view) -> std::unique_ptr<webview::WebPage> {
        return std::make_unique<webview::WebKitPage>(view);
      },
      &webview::WebEngine::endSession,
      &webview::WebEngine::startWhenIdle,
      &webview::WebEngine::state,
  };
  return &module;
}
