#include "imagefilters/ImageFilterModule.h"

#include "fnd/ModuleEntry.h"

// Resolves to null unless the program links the filters in.
extern "C" __attribute__((weak)) const imagefilters::ImageFilterModule* quillor_image_filter_module();

namespace imagefilters {

const ImageFilterModule& imageFilterModule() {
  // The editor filters off the main thread too, so the first use may come from any thread.
  static const ImageFilterModule* module = [] {
    using Entry = const ImageFilterModule*();
    auto* entry = quillor_image_filter_module
                      ? &quillor_image_filter_module
                      : reinterpret_cast<Entry*>(fnd::requireModuleEntry(kImageFilterModuleFile, kImageFilterModuleSymbol));
    return entry();
  }();
  return *module;
}

}  // namespace imagefilters
