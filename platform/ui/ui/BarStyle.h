#pragma once

namespace ui {

// The phone's bar styles by their numbers: the light default bar and the black one; 2 is
// the older name of a translucent black bar and draws as the black one.
enum class BarStyle : int { Default = 0, Black = 1, BlackTranslucent = 2 };

// Which bars a background image is for: the default ones, or the compact bars of a phone
// in landscape.
enum class BarMetrics { Default, Compact };

}  // namespace ui
