#pragma once
#include <string>

// One row of an action sheet. Styles: 0 dark title, 1 red title, 2 blue title, 3 the marked
// choice (dark title on light blue with a blue border); any other keeps the plain look.
struct QLActionSheetItem {
  std::string labelText;
  unsigned style = 0;
  // Choosing the row closes the sheet.
  bool shouldDismiss = true;
};
