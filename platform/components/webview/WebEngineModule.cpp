/*
 * Keeps the engine's module table once found and returns that same table on later calls; a
 * linked-in entry point is called directly, otherwise the module file's entry is looked up by
 * name.
 */
#include "webview/WebEngineModule.h"

#include "fnd/MainThread.h"
#include "fnd/ModuleEntry.h"

// Resolves to null unless the program links the engine in.
extern "C" __attribute__((weak)) const webview::WebEngineModule* quillor_web_engine_module();

namespace webview {
namespace {

const WebEngineModule* openedModule = nullptr;

}  // namespace

const WebEngineModule& webEngineModule() {
  FND_ASSERT_MAIN_THREAD();
  if (!openedModule) {
    using Entry = const WebEngineModule*();
    // The weak symbol's address is null unless linked in.
    auto* entry = quillor_web_engine_module
                      ? &quillor_web_engine_module
                      : reinterpret_cast<Entry*>(fnd::requireModuleEntry(kWebEngineModuleFile, kWebEngineModuleSymbol));
    openedModule = entry();
  }
  return *openedModule;
}

const WebEngineModule* webEngineModuleIfLoaded() {
  FND_ASSERT_MAIN_THREAD();
  // Never opens the file, so null until webEngineModule has run when not linked in.
  if (!openedModule && quillor_web_engine_module) openedModule = quillor_web_engine_module();
  return openedModule;
}

}  // namespace webview
