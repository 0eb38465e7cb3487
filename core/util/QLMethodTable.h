#pragma once
#include <functional>
#include <map>
#include <string>

// The instance methods of a class that may trade implementations at run time. C++ binds a
// member function when it compiles, so a class that lets a category exchange its methods
// calls them by selector through a table of its own, linked to its superclass's table.
template <class Receiver, class... Args>
class QLMethodTable {
 public:
  using Implementation = std::function<void(Receiver&, Args...)>;

  explicit QLMethodTable(QLMethodTable* superclass = nullptr) : superclass_(superclass) {}

  void addMethod(const std::string& selector, Implementation implementation) {
    methods_[selector] = std::move(implementation);
  }

  // The entry the class answers for the selector: its own, else its nearest superclass's;
  // null when none declares it.
  Implementation* method(const std::string& selector) {
    for (QLMethodTable* table = this; table; table = table->superclass_) {
      if (auto it = table->methods_.find(selector); it != table->methods_.end()) return &it->second;
    }
    return nullptr;
  }

  // Runs the selector's implementation on the receiver; false, running nothing, when the
  // class has no such method.
  bool send(Receiver& receiver, const std::string& selector, Args... args) {
    Implementation* implementation = method(selector);
    if (!implementation || !*implementation) return false;
    // A copy: the implementation may exchange methods while it runs.
    Implementation running = *implementation;
    running(receiver, args...);
    return true;
  }

 private:
  QLMethodTable* superclass_;
  std::map<std::string, Implementation, std::less<>> methods_;
};
