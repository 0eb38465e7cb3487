/*
 * Keeps one process-wide list of tool classes behind a mutex, which each public call holds for its
 * whole run. Lookup is a linear scan by name returning the first match, so registration refuses a
 * name already present. subclassesOfClass walks each class's superclass chain by repeated lookup,
 * stopping at an empty name, at an unregistered ancestor, or after as many steps as there are
 * classes.
 */
#include "media/PixClassList.h"

#include <mutex>

namespace {

struct PixClassRegistry {
  std::mutex mutex;
  std::vector<PixToolClass> classes;
};

PixClassRegistry& pixClassRegistry() {
  // Built on first use; C++ runs a function-local static's initialisation once, even across
  // threads.
  static PixClassRegistry registry;
  return registry;
}

const PixToolClass* findPixClass(const std::vector<PixToolClass>& classes, const std::string& name) {
  for (const PixToolClass& c : classes) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

}  // namespace

void PixClassList::registerClass(PixToolClass toolClass) {
  PixClassRegistry& registry = pixClassRegistry();
  std::lock_guard lock(registry.mutex);
  if (findPixClass(registry.classes, toolClass.name)) return;
  registry.classes.push_back(std::move(toolClass));
}

std::optional<PixToolClass> PixClassList::classNamed(const std::string& name) {
  PixClassRegistry& registry = pixClassRegistry();
  std::lock_guard lock(registry.mutex);
  const PixToolClass* found = findPixClass(registry.classes, name);
  if (!found) return std::nullopt;
  return *found;
}

std::vector<PixToolClass> PixClassList::subclassesOfClass(const std::string& className) {
  PixClassRegistry& registry = pixClassRegistry();
  std::lock_guard lock(registry.mutex);
  std::vector<PixToolClass> result;
  for (const PixToolClass& c : registry.classes) {
    // Walk up the chain; a cycle cannot outlast the number of classes.
    std::string ancestor = c.superclassName;
    for (std::size_t steps = 0; !ancestor.empty() && steps < registry.classes.size(); ++steps) {
      if (ancestor == className) {
        result.push_back(c);
        break;
      }
      const PixToolClass* parent = findPixClass(registry.classes, ancestor);
      ancestor = parent ? parent->superclassName : std::string();
    }
  }
  return result;
}
