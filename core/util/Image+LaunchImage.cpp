/*
 * Picks and draws launch images. A key is built from the screen's long side, short side, scale,
 * system major version (capped at 8) and orientation. The key is looked up in a fixed table of
 * file names, and a key with no entry gives the plain name "LaunchImage". launchImage reads the
 * main screen and loads the chosen image, falling back to "LaunchImage" when that loads nothing.
 * rotate redraws an image a quarter turn into a new canvas.
 */
#include "core/util/Image+LaunchImage.h"

#include <cmath>
#include <map>
#include <numbers>
#include <utility>

#include "core/util/Image+Theme.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "ui/Screen.h"

namespace {

// Versions above this share its images: "9.3" gives 8.
constexpr int kNewestLaunchImageSystem = 8;

// Keys read "long,short,scale,major,orientation", with orientation as "p" or "l".
const std::map<std::string, std::string>& launchImageTable() {
  static const std::map<std::string, std::string> table = {
      {"480,320,1,7,p", "LaunchImage.png"},
      {"480,320,1,7,l", "LaunchImage.png"},
      {"480,320,2,7,p", "LaunchImage-700@2x.png"},
      {"480,320,2,7,l", "LaunchImage-700@2x.png"},
      {"568,320,2,7,p", "LaunchImage-700-568h@2x.png"},
      {"568,320,2,7,l", "LaunchImage-700-568h@2x.png"},
      {"1024,768,1,7,p", "LaunchImage-700-Portrait~ipad.png"},
      {"1024,768,1,7,l", "LaunchImage-700-Landscape~ipad.png"},
      {"1024,768,2,7,p", "LaunchImage-700-Portrait@2x~ipad.png"},
      {"1024,768,2,7,l", "LaunchImage-700-Landscape@2x~ipad.png"},
      {"480,320,2,8,p", "LaunchImage@2x.png"},
      {"480,320,2,8,l", "LaunchImage@2x.png"},
      {"568,320,2,8,p", "LaunchImage-568h@2x.png"},
      {"568,320,2,8,l", "LaunchImage-568h@2x.png"},
      {"667,375,2,8,p", "LaunchImage-800-667h@2x.png"},
      {"667,375,2,8,l", "LaunchImage-800-667h@2x.png"},
      {"736,414,3,8,p", "LaunchImage-800-Portrait-736h@3x.png"},
      {"736,414,3,8,l", "LaunchImage-800-Landscape-736h@3x.png"},
      {"1024,768,1,8,p", "LaunchImage-Portrait~ipad.png"},
      {"1024,768,1,8,l", "LaunchImage-Landscape~ipad.png"},
      {"1024,768,2,8,p", "LaunchImage-Portrait@2x~ipad.png"},
      {"1024,768,2,8,l", "LaunchImage-Landscape@2x~ipad.png"},
  };
  return table;
}

// Takes the text before the first dot, or all of it when there is none: "7.1.2" gives 7, and "10"
// gives 10, then 8. Text with no leading number, such as "", makes std::stoi throw and gives 0.
int majorVersion(const std::string& systemVersion) {
  const auto dot = systemVersion.find('.');
  int major = 0;
  try {
    major = std::stoi(systemVersion.substr(0, dot));
  } catch (const std::exception&) {
    major = 0;
  }
  return std::min(major, kNewestLaunchImageSystem);
}

}  // namespace

std::string launchImageKey(double longSide, double shortSide, double scale,
                           const std::string& systemVersion, bool landscape) {
  // Sizes and scale are cut toward zero before writing, so a scale of 2.0 writes as 2. For
  // example, 375×667 at scale 2 on "9.3" in portrait gives "667,375,2,8,p".
  return std::to_string(static_cast<long>(longSide)) + "," +
         std::to_string(static_cast<long>(shortSide)) + "," +
         std::to_string(static_cast<long>(scale)) + "," +
         std::to_string(majorVersion(systemVersion)) + "," + (landscape ? "l" : "p");
}

std::string launchImageName(const std::string& key) {
  const auto& table = launchImageTable();
  auto it = table.find(key);
  return it == table.end() ? "LaunchImage" : it->second;
}

std::shared_ptr<const gfx::Image> launchImage() {
  const auto& screen = ui::Screen::main();
  const auto size = screen.bounds().size;
  // The emulated device is held in portrait only.
  const auto key = launchImageKey(std::max(size.width, size.height), std::min(size.width, size.height),
                                  screen.scale(), screen.systemVersion(), false);
  if (auto image = simImageNamed(launchImageName(key))) return image;
  return simImageNamed("LaunchImage");
}

std::shared_ptr<const gfx::Image> rotate(const std::shared_ptr<const gfx::Image>& image,
                                         int orientation) {
  if (!image) return nullptr;
  const auto size = image->size();
  // Orientations 0 and 3 turn one way and 2 the other; any other value draws the image unturned
  // into a canvas of the same size.
  const bool clockwise = orientation == 0 || orientation == 3;
  const bool counterClockwise = orientation == 2;
  // A quarter turn about the top-left corner alone would leave the picture outside the
  // canvas: the turned picture is moved back into a canvas of the turned size.
  const gfx::Size canvas = clockwise || counterClockwise ? gfx::Size{size.height, size.width} : size;
  // The new image keeps the source's scale.
  gfx::Context context(canvas, image->scale());
  // For example, a 320×480 picture gets a 480×320 canvas either way. Clockwise moves it 480 along
  // x; counter-clockwise moves it 320 along y.
  if (clockwise) {
    context.translate(size.height, 0);
    context.rotate(std::numbers::pi / 2);
  } else if (counterClockwise) {
    context.translate(0, size.width);
    context.rotate(-std::numbers::pi / 2);
  }
  // Drawn at the source's own size; the transform above does the turning.
  context.drawImage(image, gfx::Rect{0, 0, size.width, size.height});
  return std::move(context).takeImage();
}
