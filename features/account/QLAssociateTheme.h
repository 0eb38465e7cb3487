#pragma once

#include "features/account/QLStyle.h"

// The link-a-child prompt's picture offset per screen class.
class QLAssociateTheme : public QLStyle {
 public:
  // Points from the top of the prompt to its picture.
  static double imageTop();
};
