#include "imagefilters/AffineResampler.h"

#include <cmath>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "imagefilters/MatView.h"

namespace imagefilters {
namespace {

double snapped(double v) {
  const double nearest = std::round(v);
  return std::abs(v - nearest) < 1e-6 ? nearest : v;
}

}  // namespace

ArgbBuffer transformPicture(const ArgbBuffer& picture, const gfx::AffineTransform& transform) {
  if (picture.words.empty()) return ArgbBuffer();
  const gfx::Rect box = transform.apply(gfx::Rect(0, 0, picture.width, picture.height));
  const double left = std::floor(snapped(box.minX()));
  const double top = std::floor(snapped(box.minY()));
  const int width = static_cast<int>(std::ceil(snapped(box.maxX())) - left);
  const int height = static_cast<int>(std::ceil(snapped(box.maxY())) - top);
  ArgbBuffer result(width, height);
  if (result.words.empty()) return result;
  // From a result pixel's index to the picture's pixel index: to its centre in the box, back
  // through the transform, and from the centre of a picture pixel to its index.
  const gfx::AffineTransform back = transform.inverted();
  const double cx = left + 0.5;
  const double cy = top + 0.5;
  const cv::Matx23d toPicture(back.a, back.c, back.a * cx + back.c * cy + back.tx - 0.5,
                              back.b, back.d, back.b * cx + back.d * cy + back.ty - 0.5);
  cv::Mat out = matView(result);
  cv::warpAffine(matView(picture), out, toPicture, out.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                 cv::BORDER_CONSTANT, cv::Scalar::all(0));
  return result;
}

}  // namespace imagefilters
