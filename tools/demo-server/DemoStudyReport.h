#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "fnd/Json.h"
#include "tools/demo-server/DemoReply.h"

// The class reports of the demo pupil's class, from the demo data "xueqing": per grade the
// chapters with their knowledge points and the class's right rate on each, and the pupils of
// the class. Letter groups follow from the rates (S 100, A 90 and up, B 80, C 70, D 60, E
// below, N for a point the class has not learnt yet), so a report, its chapter list and its
// counts always agree. A knowledge point's ranking is worked out from its rate and each
// pupil's id, the same on every run. Read-only after construction: any thread may ask.
class DemoStudyReport {
 public:
  // `baseURL` gives the server's address, known only once it listens. Throws
  // std::runtime_error naming the file and key when a point's "rightRate" is no number, or a
  // pupil's "level" or "isVIP" no whole number from 0.
  DemoStudyReport(const fnd::Json& seed, std::function<std::string()> baseURL);

  // "/parent/xueqing/get-study-status" {"grade"}: the report of the grade name; the empty
  // name asks for the class's current grade. An unknown name is refused.
  DemoReply studyStatus(const std::string& grade) const;
  // "/parent/xueqing/get-grade-all-section" {"grade"}: the grade's chapters, an array.
  DemoReply gradeAllSections(const std::string& grade) const;
  // "/parent/xueqing/get-section-rank" {"section_id"}: the class rank of one knowledge point.
  DemoReply sectionRank(const std::string& sectionId) const;

  // The letter a right rate falls in.
  static std::string letterOfRate(double rightRate);

 private:
  // The grade's entry, or null for an unknown name.
  const fnd::Json* gradeOf(const std::string& grade) const;
  // The knowledge point of `sectionId` in any grade, or null.
  const fnd::Json* pointOf(const std::string& sectionId) const;
  std::string avatarOf(const fnd::Json& pupil) const;

  fnd::Json seed_;
  const std::function<std::string()> baseURL_;
};
