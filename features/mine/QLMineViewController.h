#pragma once
#include <string>

#include "core/util/QLBaseViewController.h"

// The root of the mine tab.
class QLMineViewController : public QLBaseViewController {
 public:
  std::string className() const override { return "QLMineViewController"; }
};
