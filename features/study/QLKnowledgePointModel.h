#pragma once
#include <optional>
#include <string>

#include "modelmapper/Model.h"
#include "modelmapper/ModelClass.h"

// One knowledge point of a grade's chapter list, with the class's right rate on it.
class QLKnowledgePointModel : public modelmapper::Model {
 public:
  static const modelmapper::ModelClass& classInfo();
  const modelmapper::ModelClass& modelClass() const override { return classInfo(); }

  // Percent, 0 to 100.
  double rightRate() const { return rightRate_.value_or(0); }
  std::string sectionName() const { return sectionName_.value_or(""); }
  // What the point's class rank is asked for with.
  std::string courseSectionID() const { return courseSectionID_.value_or(""); }
  std::string parentID() const { return parentID_.value_or(""); }

 private:
  std::optional<double> rightRate_;
  std::optional<std::string> sectionName_;
  std::optional<std::string> courseSectionID_;
  std::optional<std::string> parentID_;
};
