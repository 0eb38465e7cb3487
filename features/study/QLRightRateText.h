#pragma once
#include <string>

#include "gfx/AttributedString.h"

// The right-rate texts of the study screens. A rate is shown as a whole percent rounded as
// printf's "%.0f" rounds (85.4 → "85%", 99.5 → "100%", 0.5 → "0%").
std::string wholePercentText(double rate);
// The percent in bold 17 followed by "正确率" in system 12: the rate column of the knowledge
// points and of the class rank.
gfx::AttributedString rightRateText(double rate);
