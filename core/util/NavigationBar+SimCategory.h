#pragma once

namespace ui {
class NavigationBar;
}  // namespace ui

// Keeps the bar's background picture (one slot for the app) and the status-bar style, for
// a screen that changes them; restoreNavBgImage puts both back.
void saveNavBgImage(ui::NavigationBar& bar);
void restoreNavBgImage(ui::NavigationBar& bar);
