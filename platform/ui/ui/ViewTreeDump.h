#pragma once
#include <string>

namespace ui {

class View;

// A text picture of a view tree, one view a line, indented by depth:
//   Label {{16, 20}, {100, 21}} "Hello" [hidden] alpha=0.5
// (class, frame, texts, then flags that hide it). A shown view that something in front covers
// at its middle, for a finger, says by what: [covered by View in SimPopKit {{0, 0}, {375, 667}}].
// For tests and the simulator.
class ViewTreeDump {
 public:
  static std::string dump(const View& root);
  // Every visible window, lowest level first.
  static std::string dumpScreen();
};

}  // namespace ui
