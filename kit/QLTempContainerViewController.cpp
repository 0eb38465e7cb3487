/*
 * Holds one status-bar flag shared by every QLTempContainerViewController through its static
 * accessors.
 */
#include "kit/QLTempContainerViewController.h"

namespace {
bool qlTempContainerStatusBarHidden = false;
}  // namespace

bool QLTempContainerViewController::statusBarHidden() { return qlTempContainerStatusBarHidden; }

void QLTempContainerViewController::setStatusBarHidden(bool hidden) { qlTempContainerStatusBarHidden = hidden; }
