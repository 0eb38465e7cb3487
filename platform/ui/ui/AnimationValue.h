#pragma once
#include <optional>
#include <string>
#include <variant>

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "gfx/Path.h"

namespace ui {

// A value a layer property can take and an animation can move between.
using AnimationValue = std::variant<double, gfx::Point, gfx::Size, gfx::Rect, gfx::Color,
                                    gfx::AffineTransform, gfx::Path>;

// Linear blend of two values of the same kind; `from` when the kinds differ. Transforms
// blend by their decomposed scale, rotation and translation, so a half-turn stays a turn.
// Paths blend point by point when their elements match in number and kind, as the phone's
// do; between paths of other shapes nothing meaningful lies, so the target shows at once.
AnimationValue interpolate(const AnimationValue& from, const AnimationValue& to, double t);
// a + b for the additive forms (by-values); `a` when the kinds differ or are paths.
AnimationValue addValues(const AnimationValue& a, const AnimationValue& b);

std::string toString(const AnimationValue& v);

}  // namespace ui
