#pragma once
#include <functional>
#include <memory>
#include <string>

class PixImageToolBase;
class SimImageEditorVC;

// What the registry knows of an editing-tool class: its name and its superclass's name (the
// chain the registry walks for descendants), the class-level answers, and how to make one.
struct PixToolClass {
  std::string name;
  std::string superclassName;  // empty for a root class
  std::string title;
  bool isAvailable = false;
  std::function<std::shared_ptr<PixImageToolBase>(std::weak_ptr<SimImageEditorVC> editor)> make;
};
