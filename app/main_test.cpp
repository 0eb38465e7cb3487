#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "QuillorBuildPaths.h"
#include "fnd-testing/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

struct AppRun {
  int status = -1;
  std::string output;
};

// The app's executable with `settingsFile` and any further `environment` (assignments, each
// followed by a space), its standard error folded into the output.
AppRun runApp(const fs::path& settingsFile, const fs::path& home, const std::string& environment = "") {
  std::string command = environment + "QUILLOR_SETTINGS_FILE='" + settingsFile.string() + "' QUILLOR_HOME='" +
                        home.string() + "' '" QUILLOR_TEST_BINARY_DIR "/app/quillor' 2>&1";
  AppRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 512> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
  int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(QuillorMainTest, BadSettingsPrintTheErrorWithoutTheValuesAndExitOne) {
  qltest::TemporaryFolder folder;
  const fs::path& dir = folder.path();
  struct Case {
    const char* name;
    const char* contents;
    const char* output;
  };
  const Case cases[] = {
      {"a malformed salt",
       R"({"query_salt": "s3cr3t-salt-value", "body_salt": "Zr4tK9wNe",
           "analytics_app_key": "5f3c9a1e7b2d4c6e8a0f1b3d", "push_api_key": "Qv7nR2kLm9XbT4wZs8HcP1dY"})",
       "quillor: settings: query_salt must be 8 printable ASCII characters (got 17 characters)\n"},
      {"a misspelt key", R"({"server_ur1": "http://127.0.0.1:8360"})",
       "quillor: settings: unknown key \"server_ur1\" in <dir>/settings.json\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(dir / "settings.json") << c.contents;
    std::string expected = c.output;
    if (auto at = expected.find("<dir>"); at != std::string::npos) expected.replace(at, 5, dir.string());
    AppRun run = runApp(dir / "settings.json", dir / "home");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, expected);
  }
}

// The image filters are a module beside the app, opened at the first filter: the app starts
// without OpenCV, and the module finds in the app every symbol it calls back into (were one
// missing, that first filter would stop the app). Preloaded with every symbol bound at once,
// the module's needs are settled before main, which bad settings then end at once.
TEST(QuillorMainTest, TheImageFiltersAreAModuleThatBindsToTheApp) {
  qltest::TemporaryFolder folder;
  const fs::path& dir = folder.path();
  std::ofstream(dir / "settings.json") << R"({"server_ur1": "http://127.0.0.1:8360"})";
  const std::string settingsError = "quillor: settings: unknown key \"server_ur1\" in " + dir.string() + "/settings.json\n";

  AppRun plain = runApp(dir / "settings.json", dir / "home", "LD_DEBUG=libs ");
  EXPECT_EQ(plain.status, 1);
  // The loader's log is there: the drawing library is always loaded.
  EXPECT_NE(plain.output.find("find library=libcairo.so"), std::string::npos) << plain.output;
  EXPECT_EQ(plain.output.find("find library=libopencv"), std::string::npos) << plain.output;

  AppRun preloaded = runApp(dir / "settings.json", dir / "home",
                            "LD_BIND_NOW=1 LD_PRELOAD='" QUILLOR_TEST_BINARY_DIR "/app/quillor-image-filters.so' ");
  EXPECT_EQ(preloaded.status, 1);
  EXPECT_EQ(preloaded.output, settingsError);
}

}  // namespace
