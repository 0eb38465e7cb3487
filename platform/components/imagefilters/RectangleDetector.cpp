#include "imagefilters/RectangleDetector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "imagefilters/MatView.h"

namespace imagefilters {
namespace {

constexpr double kSearchSide = 640;         // longer side of the reduced picture searched
constexpr double kSmallestShare = 0.1;      // of the picture's area
constexpr double kPolygonTolerance = 0.02;  // of the outline's length
constexpr double kLeastSupport = 0.85;      // share of the outline along edges or the frame
constexpr double kFrameMargin = 3;          // reduced pixels from the frame that count as on it
constexpr int kNearEdge = 3;               // reduced pixels from an edge that count as on it
constexpr double kSameCorner = 10;          // reduced pixels: two outlines of one sheet
constexpr double kCannyLow = 50;
constexpr double kCannyHigh = 150;

using Corners = std::array<cv::Point2f, 4>;

// Clockwise on screen (y down) from the top-left as the contract defines it.
Corners ordered(const std::vector<cv::Point>& polygon) {
  cv::Point2f centre(0, 0);
  for (const cv::Point& p : polygon) centre += cv::Point2f(static_cast<float>(p.x), static_cast<float>(p.y));
  centre *= 0.25f;
  Corners corners;
  for (int i = 0; i < 4; ++i) corners[i] = cv::Point2f(static_cast<float>(polygon[i].x), static_cast<float>(polygon[i].y));
  std::sort(corners.begin(), corners.end(), [centre](cv::Point2f a, cv::Point2f b) {
    return std::atan2(a.y - centre.y, a.x - centre.x) < std::atan2(b.y - centre.y, b.x - centre.x);
  });
  int top = 0;
  double flattest = std::numeric_limits<double>::max();
  for (int i = 0; i < 4; ++i) {
    const cv::Point2f side = corners[(i + 1) % 4] - corners[i];
    const double turn = std::abs(std::atan2(side.y, side.x));
    if (turn < flattest) {
      flattest = turn;
      top = i;
    }
  }
  std::rotate(corners.begin(), corners.begin() + top, corners.end());
  return corners;
}

bool nearFrame(cv::Point2f p, cv::Size size) {
  return p.x < kFrameMargin || p.y < kFrameMargin || p.x > size.width - 1 - kFrameMargin ||
         p.y > size.height - 1 - kFrameMargin;
}

// Whether the outline runs along found edges (within kNearEdge: the polygon's corners lie on
// the rounded corners of an edge's inner side, so its sides cut a little inside near them) or
// along the frame for most of its length, and inside the picture for some of it (an outline
// all along the frame is the picture itself).
bool supported(const Corners& corners, const cv::Mat& nearEdges) {
  int along = 0, total = 0, inside = 0;
  for (int i = 0; i < 4; ++i) {
    const cv::Point2f from = corners[i], to = corners[(i + 1) % 4];
    const int steps = std::max(1, static_cast<int>(cv::norm(to - from)));
    for (int s = 0; s < steps; ++s) {
      const cv::Point2f p = from + (to - from) * (static_cast<float>(s) / steps);
      ++total;
      if (nearFrame(p, nearEdges.size())) {
        ++along;
        continue;
      }
      ++inside;
      const int x = std::clamp(static_cast<int>(std::lround(p.x)), 0, nearEdges.cols - 1);
      const int y = std::clamp(static_cast<int>(std::lround(p.y)), 0, nearEdges.rows - 1);
      if (nearEdges.at<std::uint8_t>(y, x) != 0) ++along;
    }
  }
  return inside > 0 && along >= kLeastSupport * total;
}

bool sameSheet(const Corners& a, const Corners& b) {
  for (int i = 0; i < 4; ++i) {
    if (cv::norm(a[i] - b[i]) > kSameCorner) return false;
  }
  return true;
}

gfx::Point toPoint(cv::Point2f p) { return {p.x, p.y}; }

}  // namespace

std::vector<Quadrilateral> RectangleDetector::detect(const ArgbBuffer& picture) const {
  if (picture.width < 8 || picture.height < 8) return {};
  cv::Mat grey;
  cv::cvtColor(matView(picture), grey, cv::COLOR_BGRA2GRAY);
  const double scale = std::min(1.0, kSearchSide / std::max(picture.width, picture.height));
  cv::Mat reduced = grey;
  if (scale < 1) {
    cv::resize(grey, reduced,
               cv::Size(std::max(1, static_cast<int>(std::lround(picture.width * scale))),
                        std::max(1, static_cast<int>(std::lround(picture.height * scale)))),
               0, 0, cv::INTER_AREA);
  }
  const double sx = static_cast<double>(reduced.cols) / picture.width;
  const double sy = static_cast<double>(reduced.rows) / picture.height;
  cv::Mat edges;
  cv::GaussianBlur(reduced, edges, cv::Size(5, 5), 0);
  cv::Canny(edges, edges, kCannyLow, kCannyHigh);
  cv::dilate(edges, edges, cv::Mat());
  std::vector<std::vector<cv::Point>> outlines;
  cv::findContours(edges, outlines, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
  cv::Mat nearEdges;
  cv::dilate(edges, nearEdges,
             cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * kNearEdge + 1, 2 * kNearEdge + 1)));

  struct Found {
    Corners corners;
    double area;
  };
  std::vector<Found> found;
  const double smallest = kSmallestShare * reduced.cols * reduced.rows;
  for (const auto& outline : outlines) {
    std::vector<cv::Point> hull, polygon;
    cv::convexHull(outline, hull);
    cv::approxPolyDP(hull, polygon, kPolygonTolerance * cv::arcLength(hull, true), true);
    if (polygon.size() != 4 || !cv::isContourConvex(polygon)) continue;
    const double area = cv::contourArea(polygon);
    if (area < smallest) continue;
    const Corners corners = ordered(polygon);
    if (!supported(corners, nearEdges)) continue;
    found.push_back({corners, area});
  }
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.area > b.area; });

  // Back to full size; the corners inside the picture are measured there again.
  const int window = static_cast<int>(std::ceil(3 / std::min(sx, sy))) + 2;
  std::vector<Corners> kept;
  std::vector<Quadrilateral> rectangles;
  for (const Found& candidate : found) {
    if (std::any_of(kept.begin(), kept.end(), [&](const Corners& k) { return sameSheet(k, candidate.corners); })) {
      continue;
    }
    kept.push_back(candidate.corners);
    // Corners in the picture's pixel coordinates, where a pixel's centre lies at + 0.5.
    Corners full;
    for (int i = 0; i < 4; ++i) {
      full[i] = cv::Point2f(std::clamp(static_cast<float>((candidate.corners[i].x + 0.5) / sx), 0.0f,
                                       static_cast<float>(picture.width)),
                            std::clamp(static_cast<float>((candidate.corners[i].y + 0.5) / sy), 0.0f,
                                       static_cast<float>(picture.height)));
      const cv::Point2f centre = full[i] - cv::Point2f(0.5f, 0.5f);
      if (centre.x < window + 1 || centre.y < window + 1 || centre.x > picture.width - window - 2 ||
          centre.y > picture.height - window - 2) {
        continue;
      }
      std::vector<cv::Point2f> measured{centre};
      cv::cornerSubPix(grey, measured, cv::Size(window, window), cv::Size(-1, -1),
                       cv::TermCriteria(cv::TermCriteria::EPS | cv::TermCriteria::COUNT, 40, 0.01));
      // A corner that wandered off is kept where the search put it.
      if (cv::norm(measured[0] - centre) <= window) full[i] = measured[0] + cv::Point2f(0.5f, 0.5f);
    }
    rectangles.push_back({toPoint(full[0]), toPoint(full[1]), toPoint(full[3]), toPoint(full[2])});
  }
  return rectangles;
}

}  // namespace imagefilters
