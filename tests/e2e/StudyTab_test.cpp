#include <gtest/gtest.h>


#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "QuillorBuildPaths.h"
#include "app/QLAppDelegate.h"
#include "app/QLRootViewController.h"
#include "core/util/View+SimCategory.h"
#include "features/charts/KnowledgeChartView.h"
#include "features/study/QLClassRankViewController.h"
#include "features/study/QLClassReportViewController.h"
#include "features/study/QLKnowledgePointViewController.h"
#include "fnd/RunLoop.h"
#include "kit/QLNavigationController.h"
#include "ui/Label.h"
#include "tests/e2e/EndToEndApp.h"
#include "tools/demo-server/DemoFault.h"
#include "tools/demo-server/DemoServer.h"
#include "tools/sim/Session.h"

namespace {

namespace fs = std::filesystem;

// 李静 signed in against the session's own demo server, on the study-situation tab.
class StudyTabTest : public qltest::EndToEndApp {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_TRUE(configurationArrived());
  }

  std::shared_ptr<QLNavigationController> studyNavigation() const {
    return QLAppDelegate::current()->rootViewController()->studyAnalyticsNavigationController();
  }
  std::shared_ptr<QLClassReportViewController> reportScreen() const {
    return std::dynamic_pointer_cast<QLClassReportViewController>(studyNavigation()->viewControllers().front());
  }
  // The "grade" of every report request so far.
  std::vector<std::string> askedGrades() const {
    std::vector<std::string> grades;
    for (const auto& request : session_->demoServer()->requestLog()) {
      if (request.path == "/parent/xueqing/get-study-status") grades.push_back(request.query.value("grade", "?"));
    }
    return grades;
  }
  // Replies take as long as the machine makes them: the loop takes them until what they
  // change holds, leaving the app's clock where it is. False after a generous 30 s.
  bool studyTabAwaits(const std::function<bool()>& done) {
    return fnd::RunLoop::main().runUntil(done, fnd::Seconds(30));
  }
  bool studyTabShows(const std::string& text) {
    return studyTabAwaits([&] { return !session_->driver().expect(text); });
  }
};

TEST_F(StudyTabTest, TheReportAllPointsAndAnotherGradeThenASecondProcessShowsThatGrade) {
  ASSERT_EQ(run("tap \"学情\"\n"), "");
  ASSERT_TRUE(studyTabAwaits([&] { return reportScreen()->reportModel() != nullptr; }));
  ASSERT_EQ(run("advance 2s\nexpect \"三年级\"\nexpect \"已学知识点\"\n"
                "screenshot " + shot("report.png") + "\n"
                "tap \"查看所有知识点\"\nadvance 1s\n"),
            "");
  ASSERT_TRUE(studyTabShows("第一单元 20以内的加法"));
  ASSERT_EQ(run("screenshot " + shot("all-points.png") + "\n"
                "back\nadvance 1s\ntap \"三年级\"\nadvance 1s\nscreenshot " + shot("picker.png") + "\n"
                "tap \"四年级\"\n"),
            "");
  auto report = reportScreen();
  ASSERT_TRUE(report);
  ASSERT_TRUE(studyTabAwaits([&] { return report->gradeId() == 4; }));
  ASSERT_EQ(run("advance 2s\nexpect \"四年级\"\n"), "");
  EXPECT_EQ(askedGrades(), (std::vector<std::string>{"", "FourthGrade"}));

#ifdef QUILLOR_SIM_EXECUTABLE
  // A process runs one session: the second start is another quillor-sim on the same home.
  // It waits for the grade's title, which only a reply sets. Its configuration is refused, so
  // no late reply rebuilds the tabs under the tapped one; the kept one serves.
  session_->demoServer()->setFault("/parent/app/config", DemoFault::code(10001));
  const fs::path script = home() / "again.sim";
  std::ofstream(script) << "tap \"学情\"\nwait 30s for \"四年级\"\nadvance 2s\nscreenshot " << shot("report-again.png") << "\n";
  const fs::path err = home() / "again.err";
  const std::string command = "'" + std::string(QUILLOR_SIM_EXECUTABLE) + "' --home '" + home().string() +
                              "' --server '" + session_->serverURL() + "' --script '" + script.string() +
                              "' >/dev/null 2>'" + err.string() + "'";
  const int status = std::system(command.c_str());
  std::ifstream in(err);
  std::stringstream errors;
  errors << in.rdbuf();
  EXPECT_EQ(status, 0) << errors.str();
  EXPECT_EQ(askedGrades(), (std::vector<std::string>{"", "FourthGrade", "FourthGrade"}));
#endif  // QUILLOR_SIM_EXECUTABLE
}

TEST_F(StudyTabTest, ATappedSliceListsItsPointsAndAPointOpensItsClassRank) {
  ASSERT_EQ(run("tap \"学情\"\n"), "");
  auto report = reportScreen();
  ASSERT_TRUE(report);
  ASSERT_TRUE(studyTabAwaits([&] { return report->reportModel() != nullptr; }));
  ASSERT_EQ(run("advance 2s\nexpect \"已学知识点\"\n"), "");
  ASSERT_TRUE(report->knowledgeChartView());
  // Past the first-show turn the largest slice, "A" (four points), lies at the bottom.
  const gfx::Rect chart = screenFrame(*report->knowledgeChartView());
  const int x = static_cast<int>(chart.midX());
  const int y = static_cast<int>(chart.maxY() - 15);
  ASSERT_EQ(run("tap " + std::to_string(x) + " " + std::to_string(y) +
                "\nadvance 1s\nexpect \"正确率90%~99%的\"\nexpect \"4个知识点\"\n"
                "screenshot " + shot("letter.png") + "\n"),
            "");
  ASSERT_EQ(report->index(), 1);
  ASSERT_EQ(run("tap \"20以内的进位加法\"\nadvance 1s\n"), "");
  auto rank = std::dynamic_pointer_cast<QLClassRankViewController>(studyNavigation()->topViewController());
  ASSERT_TRUE(rank);
  ASSERT_TRUE(studyTabAwaits([&] { return rank->rankModel() != nullptr; }));
  ASSERT_EQ(run("advance 1s\nexpect \"班群排名\"\nexpect \"王小雨\"\nscreenshot " + shot("rank.png") + "\n"), "");
  EXPECT_EQ(rank->title(), "20以内的进位加法");
  EXPECT_EQ(rank->footerLabel()->text(), "共40位学生");
  ASSERT_EQ(run("back\nadvance 1s\nexpect \"4个知识点\"\n"
                // The picker closes on the app's clock; until then it covers the page.
                "tap \"三年级\"\nadvance 1s\ntap \"五年级\"\nadvance 1s\n"),
            "");
  ASSERT_TRUE(studyTabShows("该年级没有学情报告"));
  ASSERT_EQ(run("expect \"三年级\"\n"), "");
  EXPECT_EQ(report->gradeId(), 3);
}

}  // namespace
