#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/model/QLBaseModel.h"

// One school behaviour record: a tag a teacher gave the child, with its score. Absent texts
// read empty and absent numbers 0, so rows need no checks.
class QLBehaviourModel : public QLBaseModel {
 public:
  static const modelmapper::ModelClass& classInfo();
  const modelmapper::ModelClass& modelClass() const override { return classInfo(); }

  // The paging cursor; the server sends it as a number or as text.
  std::string behaviourID() const { return behaviourID_.value_or(""); }
  void setBehaviourID(std::string v) { behaviourID_ = std::move(v); }
  std::string tagName() const { return tagName_.value_or(""); }
  void setTagName(std::string v) { tagName_ = std::move(v); }
  // URL of the tag's picture.
  std::string tagIcon() const { return tagIcon_.value_or(""); }
  void setTagIcon(std::string v) { tagIcon_ = std::move(v); }
  // Above 0 counts as praise, 0 and below as a correction.
  std::int64_t tagScore() const { return tagScore_.value_or(0); }
  void setTagScore(std::int64_t v) { tagScore_ = v; }
  // Seconds since 1970-01-01 UTC.
  std::int64_t addTime() const { return addTime_.value_or(0); }
  void setAddTime(std::int64_t v) { addTime_ = v; }
  // The tag went to the whole class.
  bool isAllStudent() const { return isAllStudent_.value_or(false); }
  void setIsAllStudent(bool v) { isAllStudent_ = v; }
  std::string teacherName() const { return teacherName_.value_or(""); }
  void setTeacherName(std::string v) { teacherName_ = std::move(v); }

 private:
  std::optional<std::string> behaviourID_;
  std::optional<std::string> tagName_;
  std::optional<std::string> tagIcon_;
  std::optional<std::int64_t> tagScore_;
  std::optional<std::int64_t> addTime_;
  std::optional<bool> isAllStudent_;
  std::optional<std::string> teacherName_;
};
