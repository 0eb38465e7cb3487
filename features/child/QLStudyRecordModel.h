#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/model/QLBaseModel.h"

// One study record: an exercise the child did, with its right rate. Absent texts read empty
// and absent numbers 0, so rows need no checks.
class QLStudyRecordModel : public QLBaseModel {
 public:
  static const modelmapper::ModelClass& classInfo();
  const modelmapper::ModelClass& modelClass() const override { return classInfo(); }

  // The paging cursor; the server sends it as a number or as text.
  std::string recordID() const { return recordID_.value_or(""); }
  void setRecordID(std::string v) { recordID_ = std::move(v); }
  // The record's title.
  std::string note() const { return note_.value_or(""); }
  void setNote(std::string v) { note_ = std::move(v); }
  // Percent as the server wrote it; it is read as a number only when shown.
  std::string rightRate() const { return rightRate_.value_or(""); }
  void setRightRate(std::string v) { rightRate_ = std::move(v); }
  std::string studyName() const { return studyName_.value_or(""); }
  void setStudyName(std::string v) { studyName_ = std::move(v); }
  // URL of the record's picture.
  std::string img() const { return img_.value_or(""); }
  void setImg(std::string v) { img_ = std::move(v); }
  // Seconds since 1970-01-01 UTC.
  std::int64_t addTime() const { return addTime_.value_or(0); }
  void setAddTime(std::int64_t v) { addTime_ = v; }

 private:
  std::optional<std::string> recordID_;
  std::optional<std::string> note_;
  std::optional<std::string> rightRate_;
  std::optional<std::string> studyName_;
  std::optional<std::string> img_;
  std::optional<std::int64_t> addTime_;
};
