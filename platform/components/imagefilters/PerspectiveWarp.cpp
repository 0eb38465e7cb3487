#include "imagefilters/PerspectiveWarp.h"

#include <algorithm>
#include <cmath>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "imagefilters/MatView.h"

namespace imagefilters {
namespace {

double length(gfx::Point a, gfx::Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

cv::Point2f toCv(gfx::Point p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

// Below this determinant the map squeezes the rectangle to (almost) nothing.
constexpr double kSingular = 1e-9;

}  // namespace

ArgbBuffer correctPerspective(const ArgbBuffer& picture, const Quadrilateral& corners) {
  const int width = static_cast<int>(std::lround(std::max(length(corners.topLeft, corners.topRight),
                                                          length(corners.bottomLeft, corners.bottomRight))));
  const int height = static_cast<int>(std::lround(std::max(length(corners.topLeft, corners.bottomLeft),
                                                           length(corners.topRight, corners.bottomRight))));
  if (width <= 0 || height <= 0) return ArgbBuffer();
  // The projective map from the result's rectangle onto the quadrilateral, both in pixel
  // coordinates where a pixel's centre lies at + 0.5. Corners that leave no area give a
  // singular map (OpenCV answers zeros where it finds no map at all).
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  const cv::Point2f rectangle[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  const cv::Point2f quadrilateral[4] = {toCv(corners.topLeft), toCv(corners.topRight),
                                        toCv(corners.bottomRight), toCv(corners.bottomLeft)};
  const cv::Matx33d onto = cv::getPerspectiveTransform(rectangle, quadrilateral);
  if (!(std::abs(cv::determinant(onto)) > kSingular)) return ArgbBuffer();
  // Between pixel indices: to the centre of a result pixel, through the map, and from the
  // centre of a picture pixel back to its index.
  const cv::Matx33d toCentre(1, 0, 0.5, 0, 1, 0.5, 0, 0, 1);
  const cv::Matx33d toIndex(1, 0, -0.5, 0, 1, -0.5, 0, 0, 1);
  ArgbBuffer result(width, height);
  cv::Mat out = matView(result);
  cv::warpPerspective(matView(picture), out, toIndex * onto * toCentre, out.size(),
                      cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT, cv::Scalar::all(0));
  return result;
}

}  // namespace imagefilters
