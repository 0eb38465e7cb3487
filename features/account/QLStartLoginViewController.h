#pragma once
#include <functional>
#include <string>

#include "core/util/QLBaseViewController.h"

// The entry of the account flow, shown when nobody is signed in and whenever a screen needs
// a signed-in parent. The flow runs didSucessBlock once a parent has signed in.
class QLStartLoginViewController : public QLBaseViewController {
 public:
  void viewDidLoad() override;

  const std::function<void()>& didSucessBlock() const { return didSucessBlock_; }
  void setDidSucessBlock(std::function<void()> block) { didSucessBlock_ = std::move(block); }

  std::string className() const override { return "QLStartLoginViewController"; }

 private:
  std::function<void()> didSucessBlock_;
};
