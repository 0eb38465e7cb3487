/*
 * A function-local static, built on first call and kept for the process.
 */
#include "ui/Pasteboard.h"

namespace ui {

Pasteboard& Pasteboard::general() {
  static Pasteboard pasteboard;
  return pasteboard;
}

}  // namespace ui
