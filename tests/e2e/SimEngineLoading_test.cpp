// The simulator loads the web view's and the video player's engines, the image filters and
// SDL only in the runs that need them: headless runs that show no page pay for none of their
// libraries.
#include <gtest/gtest.h>


#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "QuillorBuildPaths.h"
#include "tests/e2e/EndToEndApp.h"
#include "tools/sim/Session.h"

namespace {

#ifdef QUILLOR_SIM_EXECUTABLE

namespace fs = std::filesystem;

// A home where 李静 is signed in, and the demo server of an in-process session that quillor-sim
// runs against.
class SimEngineLoadingTest : public qltest::EndToEndApp {
 protected:
  // The in-process session is the server and the signed-in home; the app runs in quillor-sim.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(startSession()); }

  // Runs `script` in quillor-sim on the home with the dynamic loader's library log on: the
  // standard error, or the failure.
  std::string loadedLibrariesOf(const std::string& script, int& status) const {
    const fs::path file = home() / "run.sim";
    std::ofstream(file) << script;
    const fs::path err = home() / "run.err";
    const std::string command = "LD_DEBUG=libs '" + std::string(QUILLOR_SIM_EXECUTABLE) + "' --home '" +
                                home().string() + "' --server '" + session_->serverURL() + "' --script '" +
                                file.string() + "' >/dev/null 2>'" + err.string() + "'";
    status = std::system(command.c_str());
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

bool simEngineLoadingSaw(const std::string& log, const std::string& library) {
  return log.find("find library=" + library) != std::string::npos;
}

TEST_F(SimEngineLoadingTest, AHeadlessRunThatShowsNoPageLoadsNoEngine) {
  int status = -1;
  const std::string log = loadedLibrariesOf("advance 1s\ntap \"学情\"\nadvance 1s\nquit\n", status);
  ASSERT_EQ(status, 0) << log;
  // The loader's log is there: the drawing library is always loaded.
  EXPECT_TRUE(simEngineLoadingSaw(log, "libcairo.so"));
  EXPECT_FALSE(simEngineLoadingSaw(log, "libwebkit2gtk"));
  EXPECT_FALSE(simEngineLoadingSaw(log, "libgtk-3"));
  EXPECT_FALSE(simEngineLoadingSaw(log, "libavcodec"));
  EXPECT_FALSE(simEngineLoadingSaw(log, "libavformat"));
  EXPECT_FALSE(simEngineLoadingSaw(log, "libSDL2"));
  EXPECT_FALSE(simEngineLoadingSaw(log, "libass"));
  EXPECT_FALSE(simEngineLoadingSaw(log, "libopencv_core"));
  EXPECT_FALSE(simEngineLoadingSaw(log, "libopencv_imgproc"));
}

// No screen of the app opens the image editor, so no script reaches a filter; the filters'
// module is preloaded instead with every symbol bound at once, which fails the start if the
// simulator lacks a symbol the module calls back into.
TEST(SimImageFiltersModuleTest, BindsToTheSimulator) {
  const fs::path folder = fs::path(QUILLOR_SIM_EXECUTABLE).parent_path();
  const std::string command = "LD_BIND_NOW=1 LD_PRELOAD='" + (folder / "quillor-image-filters.so").string() + "' '" +
                              QUILLOR_SIM_EXECUTABLE + "' --help 2>&1 >/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string errors;
  char buffer[512];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) errors.append(buffer, n);
  EXPECT_EQ(::pclose(pipe), 0) << errors;
  EXPECT_EQ(errors, "");
}

TEST_F(SimEngineLoadingTest, TheFirstPageOpensTheWebEngineAndShows) {
  int status = -1;
  // The park's tab comes with the configuration's reply, which this home has not kept yet.
  const std::string log = loadedLibrariesOf(
      "wait 30s for \"学习乐园\"\ntap \"学习乐园\"\nwait 30s for \"口算能力提升计划\"\ntap \"口算能力提升计划\"\nadvance 1s\n"
      "wait 30s for \"课程介绍\"\n",
      status);
  ASSERT_EQ(status, 0) << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
  EXPECT_TRUE(simEngineLoadingSaw(log, "libwebkit2gtk"));
}

#endif  // QUILLOR_SIM_EXECUTABLE

}  // namespace
