/*
 * Forwards to the guide's own static release of the guide it shows.
 */
#include "tests/support/QLGuideViewControllerTestAccess.h"

#include "features/account/QLGuideViewController.h"

void QLGuideViewControllerTestAccess::letShownGuideGo() { QLGuideViewController::letShownGuideGo(); }
