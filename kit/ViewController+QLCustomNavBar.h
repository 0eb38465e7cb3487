#pragma once

namespace ui {
class ViewController;
}  // namespace ui

// A screen coming to the top of a navigation stack shows the bar again (animated) before
// its own viewWillAppear runs, so a screen that hid the bar never leaves it hidden for the
// next one; screens that want no bar hide it after their superclass's viewWillAppear.
void ql_customNavibarViewWillAppear(ui::ViewController& controller, bool animated);

// Puts the step above in front of every viewWillAppear of the process. Once: later calls
// change nothing.
void ql_customNavibarLoad();
