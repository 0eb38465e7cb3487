/*
 * Keeps a per-thread stack of current drawing contexts: image contexts it creates and owns, and
 * view contexts it only points at. End and pop each remove only their own kind from the top, so
 * neither can pop the other's entry. The main screen scale is shared by all threads and is used
 * when a scale of 0 or below is asked.
 */
#include "gfx/ImageContext.h"

#include <atomic>
#include <vector>

#include "gfx/Context.h"
#include "gfx/Image.h"

namespace gfx {

namespace {

std::atomic<double> gMainScreenScale{1};

struct Entry {
  Context* context;
  std::unique_ptr<Context> owned;  // set for image contexts
};

std::vector<Entry>& stack() {
  thread_local std::vector<Entry> entries;
  return entries;
}

}  // namespace

// A non-positive scale falls back to 1, so image contexts never get a zero scale.
void setMainScreenScale(double scale) { gMainScreenScale = scale > 0 ? scale : 1; }
double mainScreenScale() { return gMainScreenScale; }

void beginImageContext(Size size, bool opaque, double scale) {
  auto context = std::make_unique<Context>(size, scale > 0 ? scale : mainScreenScale(), opaque);
  Context* raw = context.get();
  stack().push_back({raw, std::move(context)});
}

std::shared_ptr<Image> imageFromCurrentImageContext() {
  // A pushed view context on top hides any image context beneath it, giving nullptr.
  if (stack().empty() || !stack().back().owned) return nullptr;
  return stack().back().context->takeImage();
}

void endImageContext() {
  if (!stack().empty() && stack().back().owned) stack().pop_back();
}

Context* currentContext() { return stack().empty() ? nullptr : stack().back().context; }

void pushContext(Context& context) { stack().push_back({&context, nullptr}); }

void popContext() {
  if (!stack().empty() && !stack().back().owned) stack().pop_back();
}

}  // namespace gfx
