#pragma once
#include <vector>

#include "media/PixToolClass.h"

// The editing-tool classes present in the program, in docking order.
class PixImageTools {
 public:
  // Every descendant of the tool base, sorted by docking number (a stable sort, so equal
  // numbers keep registration order). Worked out on the first call and kept for the life of
  // the process: classes registered later are not listed.
  static const std::vector<PixToolClass>& list();
};
