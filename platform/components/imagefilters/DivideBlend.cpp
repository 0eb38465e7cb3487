#include "imagefilters/DivideBlend.h"

#include <algorithm>
#include <opencv2/core.hpp>

#include "imagefilters/MatView.h"

namespace imagefilters {
namespace {

// `alpha` gets the alpha of `values` in each of its channels.
void spreadAlpha(const cv::Mat& values, cv::Mat& alpha) {
  alpha.create(values.size(), values.type());
  const int fromTo[] = {3, 0, 3, 1, 3, 2, 3, 3};
  cv::mixChannels(&values, 1, &alpha, 1, fromTo, 4);
}

}  // namespace

// The two branches are one expression: B.c / O.c > Ba / Oa is B.c·Oa² / O.c > Oa·Ba, so the
// channel is min(Oa·Ba, B.c·Oa² / O.c) + O.c·(1 − Ba) + B.c·(1 − Oa), where a zero O.c takes
// Oa·Ba. The alpha channel comes out of the same expression as Oa + Ba − Oa·Ba.
void divideBlend(const cv::Mat& base, const OverlayRows& overlayRows, const cv::Mat& out) {
  const int bandRows = rowsPerBand(out.cols);
  forEachRowShare(out.rows, [&](int shareFirst, int shareEnd) {
    cv::Mat overlayValues, overlayBand, b, o, ba, oa, both, channels, term, zero, alpha;
    for (int first = shareFirst; first < shareEnd; first += bandRows) {
      const cv::Range rows(first, std::min(shareEnd, first + bandRows));
      overlayRows(rows.start, rows.end, overlayValues, overlayBand);
      base.rowRange(rows).convertTo(b, CV_32F, 1.0 / 255);
      overlayBand.convertTo(o, CV_32F, 1.0 / 255);
      spreadAlpha(b, ba);
      spreadAlpha(o, oa);
      cv::multiply(oa, ba, both);
      cv::multiply(b, oa, channels);
      cv::multiply(channels, oa, channels);
      cv::divide(channels, o, channels);
      cv::compare(o, 0, zero, cv::CMP_EQ);
      both.copyTo(channels, zero);
      cv::min(both, channels, channels);
      cv::multiply(o, ba, term);
      cv::subtract(o, term, term);
      cv::add(channels, term, channels);
      cv::multiply(b, oa, term);
      cv::subtract(b, term, term);
      cv::add(channels, term, channels);
      spreadAlpha(channels, alpha);
      cv::min(channels, alpha, channels);
      cv::Mat band = out.rowRange(rows);
      channels.convertTo(band, CV_8U, 255);
    }
  });
}

ArgbBuffer divideBlend(const ArgbBuffer& base, const ArgbBuffer& overlay) {
  if (base.width != overlay.width || base.height != overlay.height) return ArgbBuffer();
  ArgbBuffer result(base.width, base.height);
  const cv::Mat overlayWords = matView(overlay);
  divideBlend(
      matView(base),
      [&overlayWords](int first, int end, cv::Mat&, cv::Mat& band) { band = overlayWords.rowRange(first, end); },
      matView(result));
  return result;
}

}  // namespace imagefilters
