/*
 * Gives the prompt's picture offset: 50 points on the iPhone4 and iPhone5 classes, 114 on the
 * rest.
 */
#include "features/account/QLAssociateTheme.h"

#include "kit/Number+QLUIConfiguration.h"

double QLAssociateTheme::imageTop() {
  return ql_floatWithConfig(
      {{"iPhone4", "50"}, {"iPhone5", "50"}, {"iPhone6", "114"}, {"iPhone6P", "114"}, {"iPad", "114"}});
}
