#include "core/util/NavigationBar+SimCategory.h"

#include <gtest/gtest.h>

#include "gfx/Image.h"
#include "ui/Application.h"
#include "ui/NavigationBar.h"

namespace {

TEST(NavigationBarSimCategoryTest, RestoreBringsBackWhatWasSavedOnce) {
  auto& application = ui::Application::shared();
  // The saved look is the process's: a screen of an earlier test may have saved one that it
  // never brought back.
  restoreNavBgImage(*std::make_shared<ui::NavigationBar>());
  auto original = gfx::Image::filled(2, 2, 1, gfx::Color::whiteColor());
  auto changed = gfx::Image::filled(2, 2, 1, gfx::Color::black());
  struct Case {
    const char* name;
    std::shared_ptr<const gfx::Image> atSave;
    std::shared_ptr<const gfx::Image> afterRestore;
  };
  const Case cases[] = {
      {"a picture", original, original},
      // An empty slot leaves the screen's own picture in place.
      {"no picture", nullptr, changed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Bars live in shared ownership: their back button reaches them weakly.
    auto barOwner = std::make_shared<ui::NavigationBar>();
    ui::NavigationBar& bar = *barOwner;
    bar.setBackgroundImage(c.atSave);
    application.setStatusBarStyle(ui::StatusBarStyle::Default);
    saveNavBgImage(bar);
    bar.setBackgroundImage(changed);
    application.setStatusBarStyle(ui::StatusBarStyle::LightContent);

    restoreNavBgImage(bar);
    EXPECT_EQ(bar.backgroundImage(), c.afterRestore);
    EXPECT_EQ(application.statusBarStyle(), ui::StatusBarStyle::Default);

    bar.setBackgroundImage(changed);
    application.setStatusBarStyle(ui::StatusBarStyle::LightContent);
    restoreNavBgImage(bar);
    EXPECT_EQ(bar.backgroundImage(), changed);
    EXPECT_EQ(application.statusBarStyle(), ui::StatusBarStyle::LightContent);
  }
}

}  // namespace
