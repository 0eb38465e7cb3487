#include "imagefilters/ColorFilters.h"

#include <algorithm>
#include <opencv2/core.hpp>
#include <optional>

#include "imagefilters/MatView.h"

namespace imagefilters {
namespace {

// A colour matrix for cv::transform: four channels in, and a constant added to each.
using ColourMatrix = cv::Matx<float, 4, 5>;

// (c − 0.5)·factor + 0.5 on the colour channels; alpha (kept at 1 while unpremultiplied) stays.
ColourMatrix contrastMatrix(double factor) {
  const auto f = static_cast<float>(factor);
  const auto shift = static_cast<float>(0.5 * (1 - factor));
  const float values[] = {f, 0, 0, 0, shift,
                          0, f, 0, 0, shift,
                          0, 0, f, 0, shift,
                          0, 0, 0, 1, 0};
  return ColourMatrix(values);
}

void clampToUnit(cv::Mat& values) {
  cv::min(values, cv::Scalar::all(1), values);
  cv::max(values, cv::Scalar::all(0), values);
}

// Runs each band's unpremultiplied colours (0 to 1, channels B, G, R and alpha 1) through the
// optional first matrix, clamped, then through the contrast matrix, clamped, and premultiplies
// them again. Fully transparent pixels keep their words: they have no colour to adjust.
ArgbBuffer mapColors(const ArgbBuffer& picture, const std::optional<ColourMatrix>& firstMatrix,
                     const ColourMatrix& contrastMatrix) {
  ArgbBuffer result = picture;
  const cv::Mat source = matView(picture);
  const cv::Mat resultWords = matView(result);
  const int bandRows = rowsPerBand(picture.width);
  forEachRowShare(picture.height, [&](int shareFirst, int shareEnd) {
    cv::Mat colours, alpha, adjusted, wordAlpha;
    const int fromTo[] = {3, 0, 3, 1, 3, 2, 3, 3};
    for (int first = shareFirst; first < shareEnd; first += bandRows) {
      const cv::Range rows(first, std::min(shareEnd, first + bandRows));
      const cv::Mat words = source.rowRange(rows);
      words.convertTo(colours, CV_32F, 1.0 / 255);
      alpha.create(colours.size(), colours.type());
      cv::mixChannels(&colours, 1, &alpha, 1, fromTo, 4);
      cv::divide(colours, alpha, colours);
      if (firstMatrix) {
        cv::transform(colours, colours, *firstMatrix);
        clampToUnit(colours);
      }
      cv::transform(colours, colours, contrastMatrix);
      clampToUnit(colours);
      cv::multiply(colours, alpha, colours);
      colours.convertTo(adjusted, CV_8U, 255);
      cv::extractChannel(words, wordAlpha, 3);
      cv::compare(wordAlpha, 0, wordAlpha, cv::CMP_NE);
      cv::Mat out = resultWords.rowRange(rows);
      adjusted.copyTo(out, wordAlpha);
    }
  });
  return result;
}

}  // namespace

ArgbBuffer contrast(const ArgbBuffer& picture, double factor) {
  if (factor == 1) return picture;
  return mapColors(picture, std::nullopt, contrastMatrix(factor));
}

ArgbBuffer colorControls(const ArgbBuffer& picture, double brightness, double contrastFactor,
                         double saturation) {
  // Saturation: luminance + (c − luminance)·s per channel, in memory order B, G, R; then
  // brightness added.
  const double weights[3] = {0.0721, 0.7154, 0.2125};
  ColourMatrix mix;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      mix(row, column) = static_cast<float>(weights[column] * (1 - saturation) + (row == column ? saturation : 0));
    }
    mix(row, 4) = static_cast<float>(brightness);
  }
  mix(3, 3) = 1;
  return mapColors(picture, mix, contrastMatrix(contrastFactor));
}

}  // namespace imagefilters
