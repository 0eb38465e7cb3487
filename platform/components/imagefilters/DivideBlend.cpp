#include "imagefilters/DivideBlend.h"

#include <opencv2/core.hpp>

#include "imagefilters/MatView.h"

namespace imagefilters {
namespace {

// Each channel replaced by the pixel's alpha.
cv::Mat alphaInEveryChannel(const cv::Mat& values) {
  cv::Mat alpha(values.size(), values.type());
  const int fromTo[] = {3, 0, 3, 1, 3, 2, 3, 3};
  cv::mixChannels(&values, 1, &alpha, 1, fromTo, 4);
  return alpha;
}

}  // namespace

// The two branches are one expression: B.c / O.c > Ba / Oa is B.c·Oa² / O.c > Oa·Ba, so the
// channel is min(Oa·Ba, B.c·Oa² / O.c) + O.c·(1 − Ba) + B.c·(1 − Oa), where a zero O.c takes
// Oa·Ba. The alpha channel comes out of the same expression as Oa + Ba − Oa·Ba.
ArgbBuffer divideBlend(const ArgbBuffer& base, const ArgbBuffer& overlay) {
  if (base.width != overlay.width || base.height != overlay.height) return ArgbBuffer();
  ArgbBuffer result(base.width, base.height);
  const cv::Mat baseWords = matView(base);
  const cv::Mat overlayWords = matView(overlay);
  const cv::Mat resultWords = matView(result);
  forEachRowBand(result.height, [&](int first, int end) {
    cv::Mat b, o;
    baseWords.rowRange(first, end).convertTo(b, CV_32F, 1.0 / 255);
    overlayWords.rowRange(first, end).convertTo(o, CV_32F, 1.0 / 255);
    const cv::Mat ba = alphaInEveryChannel(b);
    const cv::Mat oa = alphaInEveryChannel(o);
    const cv::Mat both = oa.mul(ba);
    cv::Mat quotient;
    cv::divide(b.mul(oa).mul(oa), o, quotient);
    both.copyTo(quotient, o == 0);
    cv::Mat channels = cv::min(both, quotient) + o - o.mul(ba) + b - b.mul(oa);
    channels = cv::min(channels, alphaInEveryChannel(channels));
    cv::Mat out = resultWords.rowRange(first, end);
    channels.convertTo(out, CV_8U, 255);
  });
  return result;
}

}  // namespace imagefilters
