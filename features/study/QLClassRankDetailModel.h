#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "modelmapper/Model.h"
#include "modelmapper/ModelClass.h"

// One pupil's row in the class rank of a knowledge point.
class QLClassRankDetailModel : public modelmapper::Model {
 public:
  static const modelmapper::ModelClass& classInfo();
  const modelmapper::ModelClass& modelClass() const override { return classInfo(); }

  std::string userName() const { return userName_.value_or(""); }
  std::string studentID() const { return studentID_.value_or(""); }
  std::string headPhoto() const { return headPhoto_.value_or(""); }
  std::int64_t level() const { return level_.value_or(0); }
  // The place in the class; below 1 none.
  std::int64_t rank() const { return rank_.value_or(0); }
  // 1: a member. The list spells the key "isVIP", unlike the own entry.
  std::int64_t isVIP() const { return isVIP_.value_or(0); }
  bool isMyself() const { return isMyself_.value_or(false); }
  float rightRate() const { return static_cast<float>(rightRate_.value_or(0)); }

 private:
  std::optional<std::string> userName_;
  std::optional<std::string> studentID_;
  std::optional<std::string> headPhoto_;
  std::optional<std::int64_t> level_;
  std::optional<std::int64_t> rank_;
  std::optional<std::int64_t> isVIP_;
  std::optional<bool> isMyself_;
  std::optional<double> rightRate_;
};
