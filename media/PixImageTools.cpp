/*
 * Builds the docking-ordered list of tool classes once, from the class list's descendants of the
 * tool base.
 */
#include "media/PixImageTools.h"

#include <algorithm>

#include "media/PixClassList.h"
#include "media/PixImageToolBase.h"

const std::vector<PixToolClass>& PixImageTools::list() {
  static const std::vector<PixToolClass> tools = [] {
    std::vector<PixToolClass> found = PixClassList::subclassesOfClass(PixImageToolBase::kClassName);
    // A stable sort, so tools sharing a docking number, such as all unlisted ones, keep their
    // registration order.
    std::stable_sort(found.begin(), found.end(), [](const PixToolClass& a, const PixToolClass& b) {
      return PixImageToolBase::dockedNumber(a.name) < PixImageToolBase::dockedNumber(b.name);
    });
    return found;
  }();
  return tools;
}
