#pragma once
// Shared by the controller tests: a controller that writes each appearance callback it hears
// into a log the test owns, prefixed by its name.
#include <string>
#include <vector>

#include "ui/ViewController.h"

namespace ui {

class AppearanceLoggingController : public ViewController {
 public:
  AppearanceLoggingController(std::string name, std::vector<std::string>& log)
      : name_(std::move(name)), log_(log) {}
  void viewWillAppear(bool) override { log_.push_back(name_ + ".willAppear"); }
  void viewDidAppear(bool) override { log_.push_back(name_ + ".didAppear"); }
  void viewWillDisappear(bool) override { log_.push_back(name_ + ".willDisappear"); }
  void viewDidDisappear(bool) override { log_.push_back(name_ + ".didDisappear"); }

 protected:
  const std::string name_;
  std::vector<std::string>& log_;
};

}  // namespace ui
