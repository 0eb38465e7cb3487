#pragma once
#include <optional>
#include <string>
#include <variant>

#include "gfx/Color.h"
#include "gfx/Geometry.h"

namespace ui {

// A value a layer property can take and an animation can move between.
using AnimationValue =
    std::variant<double, gfx::Point, gfx::Size, gfx::Rect, gfx::Color, gfx::AffineTransform>;

// Linear blend of two values of the same kind; `from` when the kinds differ. Transforms
// blend by their decomposed scale, rotation and translation, so a half-turn stays a turn.
AnimationValue interpolate(const AnimationValue& from, const AnimationValue& to, double t);
// a + b for the additive forms (by-values); `a` when the kinds differ.
AnimationValue addValues(const AnimationValue& a, const AnimationValue& b);

std::string toString(const AnimationValue& v);

}  // namespace ui
