/*
 * Passes straight through to Layer::removeEveryAnimation for test code.
 */
#include "ui-testing/LayerTestAccess.h"

#include "ui/Layer.h"

namespace ui {

void LayerTestAccess::removeEveryAnimation() { Layer::removeEveryAnimation(); }

}  // namespace ui
