/*
 * Test doubles for SimSegmentBar. TestSegmentSource answers each data-source question from a
 * public field, which a test assigns before it reloads. TestSegmentDelegate records each selection
 * callback as a string, so a test can compare the calls against an expected log.
 */
#pragma once
// Shared by the segment bar and tab bar container tests: a data source whose answers a test
// sets, and a delegate that logs what it hears.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/SimSegmentBar.h"

class TestSegmentSource : public SimSegmentBarDateSource {
 public:
  // Defaults to four items, so a test that sets nothing gets a four-item bar.
  std::ptrdiff_t count = 4;
  // Each optional answer left unset returns std::nullopt, which leaves that choice to the bar.
  std::optional<gfx::Size> unit;
  std::optional<gfx::Point> start;
  std::optional<double> gap;
  std::optional<unsigned> events;
  // One divider view per index; an index with no entry answers nullptr.
  std::map<std::ptrdiff_t, std::shared_ptr<ui::View>> dividers;
  // When unset, segmentBarShouldSelectIndex answers std::nullopt, meaning no opinion; when set,
  // its answer is returned unchanged.
  std::function<std::optional<bool>(std::ptrdiff_t, std::ptrdiff_t)> veto;
  // Answer for segmentBarShouldSelectSameIndex; false unless a test sets it.
  bool same = false;

  std::ptrdiff_t numberOfBarItems(SimSegmentBar&) override { return count; }
  std::optional<gfx::Size> unitSizeOfBarItems(SimSegmentBar&) override { return unit; }
  std::optional<gfx::Point> startPointOfBarItems(SimSegmentBar&) override { return start; }
  std::optional<double> unitGapOfBarItems(SimSegmentBar&) override { return gap; }
  std::optional<unsigned> selectControlEventsForSegmentBar(SimSegmentBar&) override { return events; }
  std::shared_ptr<ui::View> divideViewForSegmentBar(SimSegmentBar&, std::ptrdiff_t index) override {
    auto it = dividers.find(index);
    return it == dividers.end() ? nullptr : it->second;
  }
  std::optional<bool> segmentBarShouldSelectIndex(SimSegmentBar&, std::ptrdiff_t index,
                                                  std::ptrdiff_t preIndex) override {
    return veto ? veto(index, preIndex) : std::nullopt;
  }
  bool segmentBarShouldSelectSameIndex(SimSegmentBar&) override { return same; }
};

// "index<-previous", with "none" for no previous selection.
class TestSegmentDelegate : public SimSegmentBarDelegate {
 public:
  std::vector<std::string> log;
  // Index 3 after 1 logs "3<-1". A preIndex equal to kNotFound logs "none". Any other preIndex
  // prints as its number, as in "2<--1".
  void segmentBarDidSelectIndex(SimSegmentBar&, std::ptrdiff_t index, std::ptrdiff_t preIndex) override {
    log.push_back(std::to_string(index) + "<-" +
                  (preIndex == SimSegmentBar::kNotFound ? std::string("none") : std::to_string(preIndex)));
  }
};
