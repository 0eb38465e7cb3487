/*
 * Answers the three class-report requests from the "xueqing" seed, which the constructor checks
 * once and then keeps unchanged. studyStatus groups one grade's knowledge points under the letters
 * of kLetterOrder, gradeAllSections lists every chapter's points with their chapter id, and
 * sectionRank ranks the class's pupils on one point. Pupils' own rates and question counts are
 * never stored: they come from an FNV-1a hash of ids, so every run gives the same ranking. Lookups
 * go through gradeOf and pointOf, which read "grades", "chapters" and "list" with at() and so
 * throw when a seed lacks them.
 */
#include "tools/demo-server/DemoStudyReport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "tools/demo-server/DemoProfile.h"
#include "tools/demo-server/DemoServerState.h"

namespace {

// The order the groups are reported in; studyStatus leaves out a letter with no points, and N,
// when present, always comes last.
constexpr std::array<const char*, 7> kLetterOrder = {"S", "A", "B", "C", "D", "E", "N"};

// A point counts as learnt unless it says "learnt": false, so a missing key means learnt.
bool studyReportLearnt(const fnd::Json& point) { return point.value("learnt", true); }

std::string studyReportLetterOf(const fnd::Json& point) {
  // An unlearnt point is N whatever its rate; a learnt one without "rightRate" reads as 0.0 and so
  // falls in E.
  return studyReportLearnt(point) ? DemoStudyReport::letterOfRate(point.value("rightRate", 0.0)) : "N";
}

// FNV-1a: stable on every machine, unlike std::hash.
std::uint64_t studyReportHash(const std::string& text) {
  // Offset basis and prime of 64-bit FNV-1a; changing either changes every derived rate, rank and
  // question count.
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

// A pupil's rate on a point: the class's rate moved by up to 15 points either way.
double studyReportPupilRate(const fnd::Json& pupil, const fnd::Json& point) {
  // Pupil and point ids are joined with ":", so the same pupil gets its own hash for each point.
  const std::uint64_t hash =
      studyReportHash(pupil.value("studentID", "") + ":" + point.value("courseSectionID", ""));
  // hash % 301 lies in 0..300, so the offset runs from -15.0 to +15.0 in steps of 0.1; a class
  // rate of 85.4 with hash % 301 == 37 gives 85.4 + 3.7 - 15 = 74.1.
  const double rate = point.value("rightRate", 0.0) + static_cast<double>(hash % 301) / 10.0 - 15.0;
  // Rounds to one decimal first, then keeps the result within 0..100, so 95.0 with an offset of
  // +14.2 reports 100 rather than 109.2.
  return std::clamp(std::round(rate * 10.0) / 10.0, 0.0, 100.0);
}

// The list or map under `key` of `value`; an empty list when there is none.
const fnd::Json& studyReportPart(const fnd::Json& value, const char* key) {
  // Static so the returned reference stays valid after the call; every caller shares it and only
  // reads it.
  static const fnd::Json kNone = fnd::Json::array();
  if (!value.is_object()) return kNone;
  const auto it = value.find(key);
  // Only arrays and objects are returned, so the loops in studyReportChecked walk an object's
  // values, as with "grades", and skip a string or number instead of iterating it.
  return it != value.end() && (it->is_array() || it->is_object()) ? *it : kNone;
}

// What names a point or a pupil in a message: its id as written.
std::string studyReportIdOf(const fnd::Json& item, const char* key) {
  const fnd::Json id = item.value(key, fnd::Json());
  // A string id is shown bare and anything else as JSON text: the number 3201 becomes 3201, and a
  // missing id becomes null.
  return id.is_string() ? id.get<std::string>() : id.dump();
}

// The seed when the numbers the reports compute with are numbers: each knowledge point's
// "rightRate", and each pupil's "level" and "isVIP" (whole, from 0). Any other is refused by
// file and key, as the feed's data is, so whoever keeps a data folder learns what to change.
const fnd::Json& studyReportChecked(const fnd::Json& seed) {
  // The walk is lenient: missing or odd-shaped grades, chapters and lists are skipped here, so
  // only the value types named above are checked.
  for (const auto& grade : studyReportPart(seed, "grades")) {
    for (const auto& chapter : studyReportPart(grade, "chapters")) {
      for (const auto& point : studyReportPart(chapter, "list")) {
        // Only a present, non-numeric rate is refused; a missing one later reads as 0.0.
        if (point.is_object() && point.contains("rightRate") && !point["rightRate"].is_number()) {
          throw std::runtime_error(R"(xueqing.json: "rightRate" of point )" +
                                   studyReportIdOf(point, "courseSectionID") + " out of range");
        }
      }
    }
  }
  for (const auto& pupil : studyReportPart(seed, "pupils")) {
    for (const char* key : {"level", "isVIP"}) {
      if (!pupil.is_object() || !pupil.contains(key)) continue;
      // Called only for its check: the result is discarded, and the message it gets names the
      // file, the key and the pupil.
      DemoServerState::readSavedNumber(pupil[key], 0, std::string(R"(xueqing.json: ")") + key + R"(" of pupil )" +
                                                           studyReportIdOf(pupil, "studentID"));
    }
  }
  // Returns its argument so the check runs inside the constructor's initialiser list, before seed_
  // is copied from it.
  return seed;
}

}  // namespace

DemoStudyReport::DemoStudyReport(const fnd::Json& seed, std::function<std::string()> baseURL)
    : seed_(studyReportChecked(seed)), baseURL_(std::move(baseURL)) {}

// Each band includes its lower edge: 90 is A and 89.9 is B; 100 and above is S, and a negative
// rate is E.
std::string DemoStudyReport::letterOfRate(double rightRate) {
  if (rightRate >= 100) return "S";
  if (rightRate >= 90) return "A";
  if (rightRate >= 80) return "B";
  if (rightRate >= 70) return "C";
  if (rightRate >= 60) return "D";
  return "E";
}

const fnd::Json* DemoStudyReport::gradeOf(const std::string& grade) const {
  const fnd::Json& grades = seed_.at("grades");
  auto it = grades.find(grade);
  // The match is exact and case-sensitive, so "thirdgrade" and the empty name both give null.
  return it == grades.end() ? nullptr : &*it;
}

const fnd::Json* DemoStudyReport::pointOf(const std::string& sectionId) const {
  // Returns the first point found whose "courseSectionID" matches; a point without one reads as
  // the empty id, which is why sectionRank never passes the empty id here.
  for (const auto& [name, grade] : seed_.at("grades").items()) {
    for (const auto& chapter : grade.at("chapters")) {
      for (const auto& point : chapter.at("list")) {
        if (point.value("courseSectionID", "") == sectionId) return &point;
      }
    }
  }
  return nullptr;
}

// Pupils' avatars are drawn by the profile's avatar route, like the parents'.
std::string DemoStudyReport::avatarOf(const fnd::Json& pupil) const {
  // A pupil without "headPhoto": true gets an empty string instead of a URL.
  if (!pupil.value("headPhoto", false)) return "";
  // baseURL_ is called on every use, since the listening address is known only after construction;
  // studentID 300912 gives a path ending in 300912.png under kAvatarsPath.
  return baseURL_() + DemoProfile::kAvatarsPath + pupil.value("studentID", "") + ".png";
}

DemoReply DemoStudyReport::studyStatus(const std::string& grade) const {
  // The empty name takes "currentGrade"; if that is missing too, the name stays empty and is
  // refused below.
  const std::string name = grade.empty() ? seed_.value("currentGrade", "") : grade;
  const fnd::Json* entry = gradeOf(name);
  if (!entry) return DemoReply::error(DemoReply::kBadParameters, "年级错误");
  fnd::Json levelList = fnd::Json::array();
  std::size_t total = 0;
  // Letters form the outer loop and every chapter is rescanned for each one, so the output is
  // grouped by letter in kLetterOrder and, within a letter, keeps chapter and list order.
  for (const char* letter : kLetterOrder) {
    fnd::Json points = fnd::Json::array();
    for (const auto& chapter : entry->at("chapters")) {
      for (const auto& point : chapter.at("list")) {
        if (studyReportLetterOf(point) != letter) continue;
        points.push_back({{"rightRate", point.value("rightRate", 0.0)},
                          {"sectionName", point.value("sectionName", "")},
                          {"courseSectionID", point.value("courseSectionID", "")}});
      }
    }
    // Empty groups are left out, so a grade without points yields an empty levelList and a total
    // of 0.
    if (points.empty()) continue;
    // The middle of the app's chart counts the learnt points.
    if (std::string_view(letter) != "N") total += points.size();
    levelList.push_back({{"letter", letter}, {"data", std::move(points)}});
  }
  // The total leaves out N: groups of 1, 1, 1, 1 and 1 plus two N points give 5.
  fnd::Json data = {{"grade", name}, {"totalSectionCount", total}, {"levelList", std::move(levelList)}};
  // A grade nothing has been learnt in yet has no totals at all.
  if (entry->contains("avgRateCount")) data["avgRateCount"] = entry->at("avgRateCount");
  if (entry->contains("totalTimuCount")) data["totalTimuCount"] = entry->at("totalTimuCount");
  return DemoReply::ok(data);
}

DemoReply DemoStudyReport::gradeAllSections(const std::string& grade) const {
  // Unlike studyStatus, the empty grade does not fall back to the current grade, so it is refused.
  const fnd::Json* entry = gradeOf(grade);
  if (!entry) return DemoReply::error(DemoReply::kBadParameters, "年级错误");
  fnd::Json chapters = fnd::Json::array();
  for (const auto& chapter : entry->at("chapters")) {
    const std::string chapterId = chapter.value("courseSectionID", "");
    fnd::Json list = fnd::Json::array();
    for (const auto& point : chapter.at("list")) {
      // Every point is listed, learnt or not, and each gets "parentID" copied from its chapter's
      // "courseSectionID".
      list.push_back({{"rightRate", point.value("rightRate", 0.0)},
                      {"sectionName", point.value("sectionName", "")},
                      {"courseSectionID", point.value("courseSectionID", "")},
                      {"parentID", chapterId}});
    }
    chapters.push_back({{"parentSectionName", chapter.value("parentSectionName", "")},
                        {"courseSectionID", chapterId},
                        {"list", std::move(list)}});
  }
  return DemoReply::ok(chapters);
}

DemoReply DemoStudyReport::sectionRank(const std::string& sectionId) const {
  // The empty id is refused before the lookup, since pointOf would otherwise match the first point
  // that has no "courseSectionID".
  const fnd::Json* point = sectionId.empty() ? nullptr : pointOf(sectionId);
  if (!point) return DemoReply::error(DemoReply::kBadParameters, "知识点不存在");
  const std::string selfID = seed_.value("selfID", "");
  // "empty" and "withoutSelf" change what is returned; any other value, or none, ranks the whole
  // class.
  const std::string ranking = point->value("ranking", "");
  const fnd::Json& pupils = seed_.at("pupils");
  const fnd::Json* self = nullptr;
  for (const auto& pupil : pupils) {
    // The loop does not stop at a match, so with duplicate ids the last pupil wins; self stays
    // null when no pupil has selfID.
    if (pupil.value("studentID", "") == selfID) self = &pupil;
  }

  fnd::Json data = fnd::Json::object();
  // A point not learnt yet, or one the class did no questions on, has nobody to rank.
  if (!studyReportLearnt(*point) || ranking == "empty") {
    // When the child is in the class, it still gets a studentSelf entry, all zeros.
    if (self) {
      data["studentSelf"] = {{"userName", self->value("userName", "")}, {"headPhoto", avatarOf(*self)},
                             {"rank", 0}, {"rightRate", 0}, {"questionCount", 0},
                             {"level", self->value("level", 0LL)}, {"isVip", self->value("isVIP", 0LL)}};
    }
    data["list"] = fnd::Json::array();
    data["studentNum"] = 0;
    return DemoReply::ok(data);
  }

  struct Ranked {
    const fnd::Json* pupil;
    double rate;
  };
  std::vector<Ranked> ranked;
  for (const auto& pupil : pupils) {
    // Under "withoutSelf" the child is dropped, so no row is marked isMyself and no studentSelf is
    // added.
    if (ranking == "withoutSelf" && &pupil == self) continue;
    ranked.push_back({&pupil, studyReportPupilRate(pupil, *point)});
  }
  // Highest rate first; the sort is stable, so equal rates keep the pupils' seed order and still
  // get distinct consecutive ranks.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const Ranked& a, const Ranked& b) { return a.rate > b.rate; });
  fnd::Json list = fnd::Json::array();
  // A rank is the position plus one, so ranks run from 1 to n and no place is shared.
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    const fnd::Json& pupil = *ranked[i].pupil;
    const bool isSelf = ranked[i].pupil == self;
    list.push_back({{"userName", pupil.value("userName", "")}, {"studentID", pupil.value("studentID", "")},
                    {"headPhoto", avatarOf(pupil)}, {"level", pupil.value("level", 0LL)},
                    {"rank", i + 1}, {"isVIP", pupil.value("isVIP", 0LL)}, {"isMyself", isSelf},
                    {"rightRate", ranked[i].rate}});
    if (isSelf) {
      // A separate hash, keyed with "#", sets the child's question count to 10 + hash % 21,
      // between 10 and 30 and fixed for each child and point.
      const std::uint64_t hash = studyReportHash(selfID + "#" + sectionId);
      // studentSelf spells the key "isVip" while list rows use "isVIP"; both take the pupil's
      // "isVIP".
      data["studentSelf"] = {{"userName", pupil.value("userName", "")}, {"headPhoto", avatarOf(pupil)},
                             {"rank", i + 1}, {"rightRate", ranked[i].rate},
                             {"questionCount", 10 + hash % 21}, {"level", pupil.value("level", 0LL)},
                             {"isVip", pupil.value("isVIP", 0LL)}};
    }
  }
  // studentNum is the row count, so under "withoutSelf" it is one less than the class size.
  data["studentNum"] = list.size();
  data["list"] = std::move(list);
  return DemoReply::ok(data);
}
