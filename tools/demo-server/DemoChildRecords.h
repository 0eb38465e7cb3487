#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "fnd/Json.h"
#include "tools/demo-server/DemoAccounts.h"
#include "tools/demo-server/DemoReply.h"

// The children tab's records of the demo pupils: behaviour records (tags teachers gave, with
// a score) and study records (exercises with a right rate). Each record sits a fixed number
// of minutes before the process clock's now, so the lists always look current and a test on
// a manual clock gets fixed times. A page is the records of the last "time_range" days,
// newest first, kPageSize of them after the "min_id" cursor ("0": from the newest), with the
// summary of the whole range beside it. Read-only after construction: the server's threads
// share it without a lock.
class DemoChildRecords {
 public:
  enum class List { Behaviours, StudyRecords };

  // A signed-in parent who has linked no child.
  static constexpr int kNoChildLinked = 20111;
  static constexpr std::size_t kPageSize = 10;

  // `seed` is the demo data "child-records": {"<studentID>": {"behaviours": [...],
  // "studyRecords": [...]}}, each record with the keys the app reads, "minutesAgo", and for a
  // study record its "kind" ("homework", "match", "pk" or "errorClean"), which the summary
  // counts. Picture addresses are paths, answered under `baseURL`. Throws std::runtime_error
  // when a list's ids do not fall as its records grow older (the cursor relies on that), or
  // when an id, a "minutesAgo" or a "tagScore" is not a whole number, naming the file and key.
  DemoChildRecords(const fnd::Json& seed, DemoAccounts& accounts, std::function<std::string()> baseURL);

  // "/parent/children/get-behaviour-record" and "/parent/children/get-study-record" with
  // {"min_id", "time_range"} (numbers or digit texts), for the child the parent of `token`
  // linked. A pupil without demo records has empty lists.
  DemoReply page(List list, const std::string& token, const fnd::Json& body) const;

 private:
  struct Records {
    fnd::Json behaviours = fnd::Json::array();
    fnd::Json studyRecords = fnd::Json::array();
  };

  DemoAccounts& accounts_;
  const std::function<std::string()> baseURL_;
  std::map<std::string, Records> records_;  // by studentID, each list newest first
};
