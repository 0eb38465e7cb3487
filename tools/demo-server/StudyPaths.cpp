/*
 * Registers the three study-report paths over one DemoStudyReport that their handlers share, built
 * once from the data's "xueqing" section or from an empty object. Each handler first calls
 * studyRefusal and answers with any refusal it gets. A report is only produced when the token
 * belongs to a known user whose record has hasbindStudent set.
 */
#include "tools/demo-server/StudyPaths.h"

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "tools/demo-server/DemoServer.h"
#include "tools/demo-server/DemoStudyReport.h"

namespace {

// Null when the parent of `request` may see the class's reports, else the refusal.
std::optional<DemoReply> studyRefusal(DemoServer& server, const DemoRequest& request) {
  auto user = server.accounts().userOfToken(request.param("token"));
  // An unknown or missing token gives the sign-in-invalid code. A user record without the flag
  // counts as false and gets bad parameters.
  if (!user) return DemoReply::error(DemoAccounts::kSignInInvalid, "登录信息已失效");
  if (!user->value("hasbindStudent", false)) return DemoReply::error(DemoReply::kBadParameters, "尚未关联孩子");
  return std::nullopt;
}

}  // namespace

void addStudyPaths(DemoServer& server) {
  // The base URL is passed as a function, so the report can read it when answering rather than at
  // registration.
  auto report = std::make_shared<const DemoStudyReport>(
      server.data().contains("xueqing") ? server.data().at("xueqing") : fnd::Json::object(),
      [&server] { return server.baseURL(); });
  server.handle("/parent/xueqing/get-study-status", [&server, report](const DemoRequest& r) {
    if (auto refusal = studyRefusal(server, r)) return *refusal;
    return report->studyStatus(r.param("grade"));
  });
  server.handle("/parent/xueqing/get-grade-all-section", [&server, report](const DemoRequest& r) {
    if (auto refusal = studyRefusal(server, r)) return *refusal;
    return report->gradeAllSections(r.param("grade"));
  });
  server.handle("/parent/xueqing/get-section-rank", [&server, report](const DemoRequest& r) {
    if (auto refusal = studyRefusal(server, r)) return *refusal;
    return report->sectionRank(r.param("section_id"));
  });
}
