#pragma once
#include <memory>
#include <string>

namespace gfx {
class Image;
}  // namespace gfx

// The key of the launch-picture table: "<long side>,<short side>,<scale>,<major system
// version, 9 and later read as 8>,<p|l>".
std::string launchImageKey(double longSide, double shortSide, double scale,
                           const std::string& systemVersion, bool landscape);
// The launch picture named for the key; "LaunchImage" for a key the table does not know.
std::string launchImageName(const std::string& key);

// The launch picture that fits the main screen, its scale and the system version, through
// the named-image cache; "LaunchImage" when the fitting one is missing.
std::shared_ptr<const gfx::Image> launchImage();

// The picture turned a quarter: clockwise for orientation values 0 and 3, counter-clockwise
// for 2 (width and height swap), a plain copy otherwise.
std::shared_ptr<const gfx::Image> rotate(const std::shared_ptr<const gfx::Image>& image,
                                         int orientation);
