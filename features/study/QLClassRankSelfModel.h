#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "modelmapper/Model.h"
#include "modelmapper/ModelClass.h"

// The own child's entry in the class rank of a knowledge point.
class QLClassRankSelfModel : public modelmapper::Model {
 public:
  static const modelmapper::ModelClass& classInfo();
  const modelmapper::ModelClass& modelClass() const override { return classInfo(); }

  std::string userName() const { return userName_.value_or(""); }
  std::string headPhoto() const { return headPhoto_.value_or(""); }
  // The place in the class; below 1 the child has none.
  std::int64_t rank() const { return rank_.value_or(0); }
  // Percent, kept in single precision as the server's figure is.
  float rightRate() const { return static_cast<float>(rightRate_.value_or(0)); }
  std::int64_t questionCount() const { return questionCount_.value_or(0); }
  std::int64_t level() const { return level_.value_or(0); }
  // 1: a member.
  std::int64_t isVip() const { return isVip_.value_or(0); }

 private:
  std::optional<std::string> userName_;
  std::optional<std::string> headPhoto_;
  std::optional<std::int64_t> rank_;
  std::optional<double> rightRate_;
  std::optional<std::int64_t> questionCount_;
  std::optional<std::int64_t> level_;
  std::optional<std::int64_t> isVip_;
};
