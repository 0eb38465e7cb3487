#pragma once
#include <memory>

#include "gfx/Geometry.h"

namespace gfx {

class Context;
class Image;

// The phone's current-context stack (per thread): image contexts, and the contexts that
// views draw into, pushed for the time they draw.

// Scale an image context of scale 0 takes: the main screen's, which the UI layer sets.
void setMainScreenScale(double scale);
double mainScreenScale();

// Pushes a new image context; a scale of 0 means the main screen's scale.
void beginImageContext(Size size, bool opaque, double scale);
// The image of the current image context; nullptr without one.
std::shared_ptr<Image> imageFromCurrentImageContext();
// Pops the current image context (only an image context begun here).
void endImageContext();

// The context on top of the stack; nullptr when there is none.
Context* currentContext();
void pushContext(Context& context);
void popContext();

}  // namespace gfx
