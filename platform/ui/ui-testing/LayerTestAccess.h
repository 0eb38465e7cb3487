#pragma once

namespace ui {

// What tests reach of the layers and the app never calls.
struct LayerTestAccess {
  // Removes the animations of every layer of the process: what a test leaves running would
  // end on a later test's clock, holding its completion's captures until then.
  static void removeEveryAnimation();
};

}  // namespace ui
