/*
 * Declares the chapter model. Each string getter gives "" for a missing field. list() returns a
 * reference that stays valid even when no list arrived. classInfo() holds the key table, and
 * modelClass() hands it to modelmapper so that chapters can be built from JSON.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/study/QLKnowledgePointModel.h"
#include "modelmapper/Model.h"
#include "modelmapper/ModelClass.h"

// One chapter of a grade: its name over its knowledge points in display order.
class QLKnowledgePointSectionModel : public modelmapper::Model {
 public:
  static const modelmapper::ModelClass& classInfo();
  const modelmapper::ModelClass& modelClass() const override { return classInfo(); }

  std::string parentSectionName() const { return parentSectionName_.value_or(""); }
  std::string courseSectionID() const { return courseSectionID_.value_or(""); }
  const std::vector<std::shared_ptr<QLKnowledgePointModel>>& list() const;

 private:
  std::optional<std::string> parentSectionName_;
  std::optional<std::string> courseSectionID_;
  // Kept optional so that a missing key can be told apart from an empty list; list() hides the
  // difference.
  std::optional<std::vector<std::shared_ptr<QLKnowledgePointModel>>> list_;
};
