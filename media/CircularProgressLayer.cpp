/*
 * Each animatable setter routes its value through changeProperty under a string key and then asks
 * for a redraw; the same four keys are listed in needsDisplayForKey, so every animation step
 * redraws, and in valueForKeyPath and setValueForKeyPath, through which the animation system reads
 * and writes them. copyProperties makes the copy that presents those steps. drawContent paints the
 * whole indicator in three passes over one saved context state: track disc, progress sector with
 * optional end caps, then the erased hole.
 */
#include "media/CircularProgressLayer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gfx/Context.h"
#include "gfx/Geometry.h"
#include "gfx/Path.h"

namespace {

// These strings must match in all four places they appear; a key missing from needsDisplayForKey
// would animate without being redrawn.
constexpr const char* kTrackTintKey = "trackTintColor";
constexpr const char* kProgressTintKey = "progressTintColor";
constexpr const char* kThicknessKey = "thicknessRatio";
constexpr const char* kProgressKey = "progress";
// One single-precision step below a whole turn: a full progress still draws as an arc,
// since a sector of exactly 2π would start and end at the same point.
constexpr double kLargestShare = 0.99999988;

}  // namespace

void CircularProgressLayer::setTrackTintColor(gfx::Color color) {
  changeProperty(trackTintColor_, color, kTrackTintKey);
  setNeedsDisplay();
}

void CircularProgressLayer::setProgressTintColor(gfx::Color color) {
  changeProperty(progressTintColor_, color, kProgressTintKey);
  setNeedsDisplay();
}

// Not routed through changeProperty and not in the key lists, so this one is not animatable.
void CircularProgressLayer::setRoundedCorners(long rounded) {
  roundedCorners_ = rounded;
  setNeedsDisplay();
}

void CircularProgressLayer::setThicknessRatio(double ratio) {
  changeProperty(thicknessRatio_, ratio, kThicknessKey);
  setNeedsDisplay();
}

void CircularProgressLayer::setProgress(double progress) {
  changeProperty(progress_, progress, kProgressKey);
  setNeedsDisplay();
}

bool CircularProgressLayer::needsDisplayForKey(const std::string& key) const {
  return key == kProgressKey || key == kThicknessKey || key == kTrackTintKey || key == kProgressTintKey ||
         ui::Layer::needsDisplayForKey(key);
}

void CircularProgressLayer::drawContent(gfx::Context& context) const {
  const gfx::Rect b = bounds();
  // The ring fits the shorter side and is centred, so non-square bounds leave empty margins on the
  // longer axis.
  const double radius = std::min(b.size.width, b.size.height) / 2;
  // Empty or zero-sized bounds draw nothing, and this return comes before save, so no restore is
  // left owed.
  if (radius <= 0) return;
  const gfx::Point center{b.midX(), b.midY()};
  const double pi = std::numbers::pi;

  context.save();
  context.setFillColor(trackTintColor_);
  context.fillEllipse({center.x - radius, center.y - radius, 2 * radius, 2 * radius});

  // A progress of 1 becomes 0.99999988; zero or negative progress skips the sector and shows only
  // the track.
  const double share = std::min(progress_, kLargestShare);
  if (share > 0) {
    const double start = 3 * pi / 2;
    // This equals start + 2π·share less a whole turn, so it is the angle where the sector ends.
    // For share 0.3: 0.6π − 0.5π = 0.1π, which is 18° below 3 o'clock in y-down coordinates.
    const double end = 2 * pi * share - pi / 2;
    gfx::Path sector;
    sector.moveTo(center);
    sector.addArc(center, radius, start, start + 2 * pi * share, true);
    sector.close();
    context.setFillColor(progressTintColor_);
    context.fillPath(sector);
    if (roundedCorners_ != 0) {
      // The ends' circles sit on the middle of the ring, as wide as the ring.
      const double thickness = radius * thicknessRatio_;
      const double middle = radius * (1 - thicknessRatio_ / 2);
      // Centred on x = center.x with its top at the disc's edge, its centre sits at distance
      // middle above the centre, which puts the cap on 12 o'clock at mid-ring.
      context.fillEllipse({center.x - thickness / 2, center.y - radius, thickness, thickness});
      // With radius 20 and ratio 0.2, middle is 18 and thickness 4; for share 0.3 the cap centre
      // is (20 + 18·cos 18°, 20 + 18·sin 18°) ≈ (37.119, 25.562).
      const gfx::Point far{center.x + middle * std::cos(end), center.y + middle * std::sin(end)};
      context.fillEllipse({far.x - thickness / 2, far.y - thickness / 2, thickness, thickness});
    }
  }

  // Ratio 0.2 on radius 20 gives a hole of radius 16, the rectangle (4, 4, 32, 32); ratio 1 gives
  // radius 0, a full disc.
  const double hole = radius * (1 - thicknessRatio_);
  // Clear erases the track, the sector and the caps inside the hole; restore then returns the
  // blend mode and fill colour to the caller's state.
  context.setBlendMode(gfx::BlendMode::Clear);
  context.fillEllipse({center.x - hole, center.y - hole, 2 * hole, 2 * hole});
  context.restore();
}

std::optional<ui::AnimationValue> CircularProgressLayer::valueForKeyPath(const std::string& keyPath) const {
  if (keyPath == kProgressKey) return progress_;
  if (keyPath == kThicknessKey) return thicknessRatio_;
  if (keyPath == kTrackTintKey) return trackTintColor_;
  if (keyPath == kProgressTintKey) return progressTintColor_;
  return ui::Layer::valueForKeyPath(keyPath);
}

// A value of the wrong type is refused with false and changes nothing; accepted values go through
// the setters, so a redraw is requested.
bool CircularProgressLayer::setValueForKeyPath(const std::string& keyPath, const ui::AnimationValue& value) {
  if (keyPath == kProgressKey || keyPath == kThicknessKey) {
    const double* number = std::get_if<double>(&value);
    if (!number) return false;
    keyPath == kProgressKey ? setProgress(*number) : setThicknessRatio(*number);
    return true;
  }
  if (keyPath == kTrackTintKey || keyPath == kProgressTintKey) {
    const gfx::Color* color = std::get_if<gfx::Color>(&value);
    if (!color) return false;
    keyPath == kTrackTintKey ? setTrackTintColor(*color) : setProgressTintColor(*color);
    return true;
  }
  return ui::Layer::setValueForKeyPath(keyPath, value);
}

// Fields are copied straight rather than through the setters, which avoids property-change notices
// and redraw requests; roundedCorners is included so that a copy draws the same ends.
std::shared_ptr<ui::Layer> CircularProgressLayer::copyProperties() const {
  auto copy = std::make_shared<CircularProgressLayer>();
  copyPropertiesInto(*copy);
  copy->trackTintColor_ = trackTintColor_;
  copy->progressTintColor_ = progressTintColor_;
  copy->roundedCorners_ = roundedCorners_;
  copy->thicknessRatio_ = thicknessRatio_;
  copy->progress_ = progress_;
  return copy;
}
