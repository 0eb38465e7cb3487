/*
 * Serves the children tab's behaviour and study records of demo pupils from seed JSON, checked and
 * sorted when constructed. The constructor validates each record's id, minutesAgo and tagScore and
 * sorts each list newest first. It refuses any list whose ids do not strictly fall with age,
 * because paging relies on that order. page resolves the token to a linked pupil, parses min_id
 * and time_range, and keeps the records younger than the range. It returns up to kPageSize of them
 * below the cursor, with times and picture addresses filled in, plus a summary computed over the
 * whole range.
 */
#include "tools/demo-server/DemoChildRecords.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

#include "fnd/Date.h"
#include "tools/demo-server/DemoServerState.h"

namespace {

constexpr double kSecondsPerDay = 86400;

// A whole number ≥ 0 given as a JSON number or a text of digits; nullopt for anything else.
std::optional<long long> childRecordsWholeNumber(const fnd::Json& value) {
  if (value.is_number_unsigned()) {
    const auto n = value.get<unsigned long long>();
    // A number above LLONG_MAX, such as 18446744073709551615, is refused rather than wrapped into
    // a negative.
    return n <= static_cast<unsigned long long>(LLONG_MAX) ? std::optional(static_cast<long long>(n)) : std::nullopt;
  }
  if (value.is_number_integer()) {
    const long long n = value.get<long long>();
    return n >= 0 ? std::optional(n) : std::nullopt;
  }
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  // At most 18 digits keeps std::stoll below LLONG_MAX (19 digits), so it cannot throw
  // out_of_range. Leading zeros pass: "007" gives 7.
  if (text.empty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), [](char c) {
        return c >= '0' && c <= '9';
      })) {
    return std::nullopt;
  }
  return std::stoll(text);
}

// A record's id as the number the cursor compares: ids come as JSON numbers or digit texts
// (childRecordsChecked took no other).
long long childRecordsIdOf(const fnd::Json& record, const char* key) { return *childRecordsWholeNumber(record.at(key)); }

// Rounds to one decimal: 85.714… × 10 = 857.14, rounds to 857, gives 85.7.
double childRecordsOneDecimal(double value) { return std::round(value * 10) / 10; }

// The record (`what`, in the message) when its numbers are what the pages compute with: its
// id, its time and, of a behaviour (`scored`), its score. Any other is refused by file and key,
// as the feed's data is, so whoever keeps a data folder learns what to change.
const fnd::Json& childRecordsChecked(const fnd::Json& record, const char* idKey, bool scored, const std::string& what) {
  if (!record.is_object()) throw std::runtime_error("child-records.json: " + what + " is not an object");
  const auto named = [&what](const char* key) { return std::string("child-records.json: \"") + key + "\" of " + what; };
  // A missing id key gives a null Json, which childRecordsWholeNumber refuses.
  if (!childRecordsWholeNumber(record.value(idKey, fnd::Json()))) throw std::runtime_error(named(idKey) + " out of range");
  constexpr long long kLowest = -DemoServerState::kMaxSavedId;
  // The returned number is discarded; the call only checks the value. The lower bound is minus
  // kMaxSavedId, so negative scores pass.
  DemoServerState::readSavedNumber(record.value("minutesAgo", fnd::Json()), kLowest, named("minutesAgo"));
  if (scored) DemoServerState::readSavedNumber(record.value("tagScore", fnd::Json()), kLowest, named("tagScore"));
  return record;
}

// The list sorted newest first, refusing ids that do not fall with age.
fnd::Json childRecordsNewestFirst(const std::string& student, const fnd::Json& list, const char* idKey, bool scored,
                                  const char* recordName) {
  if (!list.is_array()) throw std::runtime_error("child-records.json: " + student + " has a list that is no array");
  std::vector<fnd::Json> records;
  for (const fnd::Json& record : list) {
    records.push_back(childRecordsChecked(record, idKey, scored, std::string(recordName) + " of " + student));
  }
  // Ascending minutesAgo puts the newest first; stable_sort keeps file order among equal ages.
  std::stable_sort(records.begin(), records.end(), [](const fnd::Json& a, const fnd::Json& b) {
    return a.at("minutesAgo").get<long long>() < b.at("minutesAgo").get<long long>();
  });
  for (std::size_t i = 1; i < records.size(); ++i) {
    // Ids must strictly fall, so equal ids are refused too. Example: id 10 at 5 minutes and "12"
    // at 50 minutes sort as 10 then 12, and 12 ≥ 10 throws.
    if (childRecordsIdOf(records[i], idKey) >= childRecordsIdOf(records[i - 1], idKey)) {
      throw std::runtime_error("child-records.json: ids of " + student + " do not fall with age at " +
                               records[i].at(idKey).dump());
    }
  }
  return fnd::Json(records);
}

fnd::Json behaviourSummary(const std::vector<const fnd::Json*>& inRange) {
  long long positives = 0, positiveScore = 0, negativeScore = 0;
  for (const fnd::Json* record : inRange) {
    const long long score = record->at("tagScore").get<long long>();
    // A score of 0 is not positive and adds nothing to negativeScore, but it still lowers the
    // rate.
    if (score > 0) {
      ++positives;
      positiveScore += score;
    } else {
      negativeScore -= score;
    }
  }
  // An empty range gives a rate of 0 instead of dividing by zero. Example: 6 positives of 7 gives
  // 85.7.
  const double rate = inRange.empty() ? 0 : childRecordsOneDecimal(100.0 * positives / inRange.size());
  // The app reads the scores as numbers or texts; the demo sends one of each.
  return {{"positiveRate", rate}, {"positiveScore", positiveScore}, {"negativeScore", std::to_string(negativeScore)}};
}

fnd::Json studySummary(const std::vector<const fnd::Json*>& inRange) {
  long long homeworkAndMatches = 0, challenges = 0, cleanUps = 0, rated = 0;
  double rateSum = 0;
  for (const fnd::Json* record : inRange) {
    // A record without a known kind is in none of the three counts but can still count in the
    // average.
    const std::string kind = record->value("kind", "");
    if (kind == "homework" || kind == "match") ++homeworkAndMatches;
    if (kind == "pk") ++challenges;
    if (kind == "errorClean") ++cleanUps;
    try {
      // std::stod reads a leading number, so "92" gives 92. An empty or non-numeric rate throws
      // and is skipped by the catch below.
      rateSum += std::stod(record->value("rightRate", ""));
      ++rated;
    } catch (const std::exception&) {
      // A rate that is no number counts in no average.
    }
  }
  // The average is over rated records only: rates 90 and 88 with one unrated record give 89.0.
  const double average = rated == 0 ? 0 : childRecordsOneDecimal(rateSum / rated);
  return {{"rightRateAverage", average},
          {"homeworkMatchNum", homeworkAndMatches},
          {"PKNum", challenges},
          {"errorCleanNum", std::to_string(cleanUps)}};
}

DemoReply childRecordsBadParameters(const std::string& text) {
  return DemoReply::error(DemoReply::kBadParameters, text);
}

}  // namespace

DemoChildRecords::DemoChildRecords(const fnd::Json& seed, DemoAccounts& accounts,
                                   std::function<std::string()> baseURL)
    : accounts_(accounts), baseURL_(std::move(baseURL)) {
  // A seed that is no object leaves records_ empty, so every pupil gets empty lists.
  if (!seed.is_object()) return;
  for (const auto& [student, lists] : seed.items()) {
    if (!lists.is_object()) throw std::runtime_error("child-records.json: the records of " + student + " are not an object");
    Records records;
    // A missing list is treated as an empty array, which passes the checks.
    records.behaviours =
        childRecordsNewestFirst(student, lists.value("behaviours", fnd::Json::array()), "behaviourId", true, "a behaviour");
    records.studyRecords =
        childRecordsNewestFirst(student, lists.value("studyRecords", fnd::Json::array()), "logId", false, "a study record");
    records_.emplace(student, std::move(records));
  }
}

DemoReply DemoChildRecords::page(List list, const std::string& token, const fnd::Json& body) const {
  // Sign-in is checked before the linked child, and both before the body, so a bad token wins over
  // bad parameters.
  const auto pupil = accounts_.linkedPupilOfToken(token);
  if (!pupil) return DemoAccounts::signInInvalid();
  if (pupil->is_null()) return DemoReply::error(kNoChildLinked, "尚未关联孩子的学生账号");

  for (const char* key : {"min_id", "time_range"}) {
    // A body that is no object is reported as missing "min_id", the first key.
    if (!body.is_object() || !body.contains(key)) return childRecordsBadParameters(std::string("缺少参数 ") + key);
  }
  const auto cursor = childRecordsWholeNumber(body.at("min_id"));
  const auto days = childRecordsWholeNumber(body.at("time_range"));
  // A time_range of 0, a fraction like 7.5, or a negative number is refused; a min_id of "0" is
  // allowed.
  if (!cursor || !days || *days == 0) return childRecordsBadParameters("参数错误");

  const bool behaviours = list == List::Behaviours;
  const char* idKey = behaviours ? "behaviourId" : "logId";
  const char* pictureKey = behaviours ? "tagIcon" : "img";
  // A shared constant empty list for pupils without seed records; page only reads it.
  static const fnd::Json kNoRecords = fnd::Json::array();
  const fnd::Json* records = &kNoRecords;
  auto found = records_.find(pupil->value("studentID", ""));
  if (found != records_.end()) records = behaviours ? &found->second.behaviours : &found->second.studyRecords;

  // Whole seconds of the process clock, so a manual clock gives fixed addTimes.
  const long long now = static_cast<long long>(std::floor(fnd::Date::now().secondsSince1970));
  std::vector<const fnd::Json*> inRange;
  for (const fnd::Json& record : *records) {
    // A record is in range when it is younger than the range. With time_range 1, 1300 minutes
    // (78000 s) is in and 1440 minutes is out.
    if (record.at("minutesAgo").get<double>() * 60 < static_cast<double>(*days) * kSecondsPerDay) {
      inRange.push_back(&record);
    }
  }

  fnd::Json page = fnd::Json::array();
  bool hasMore = false;
  for (const fnd::Json* record : inRange) {
    // Because ids fall with age, skipping ids at or above the cursor resumes after it. A cursor
    // between ids, such as 58150, resumes at the next smaller id.
    if (*cursor != 0 && childRecordsIdOf(*record, idKey) >= *cursor) continue;
    // hasMore is set only when an eleventh eligible record exists; a range of exactly ten gives
    // hasMore false.
    if (page.size() == kPageSize) {
      hasMore = true;
      break;
    }
    fnd::Json item = *record;
    // minutesAgo and kind are internal and leave the copy; ids and other keys stay as the data
    // holds them, numbers or texts.
    item.erase("minutesAgo");
    item.erase("kind");
    // Example: now 1000000 and 25 minutes ago gives addTime 998500.
    item["addTime"] = now - record->at("minutesAgo").get<long long>() * 60;
    // The stored path is prefixed with the current base URL; a record without a picture gets the
    // bare base URL.
    item[pictureKey] = baseURL_() + record->value(pictureKey, "");
    page.push_back(std::move(item));
  }

  // The summary uses inRange, not page, so every page of one range carries the same summary.
  fnd::Json data = behaviours ? behaviourSummary(inRange) : studySummary(inRange);
  data["list"] = std::move(page);
  data["hasMore"] = hasMore;
  data["studentName"] = pupil->value("studentName", "");
  return DemoReply::ok(data);
}
