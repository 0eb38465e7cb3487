#include "media/PixImageTools.h"

#include <gtest/gtest.h>

#include <limits>

#include "media/PixClassList.h"
#include "media/PixClippingTool.h"
#include "media/PixImageToolBase.h"
#include "media/PixRotateTool.h"

namespace {

std::vector<std::string> pixToolNames(const std::vector<PixToolClass>& classes) {
  std::vector<std::string> names;
  for (const auto& c : classes) names.push_back(c.name);
  return names;
}

PixToolClass pixTestToolClass(const std::string& name, const std::string& superclass) {
  return PixToolClass{name, superclass, "Test", true, {}};
}

TEST(PixImageToolsTest, DockingNumbers) {
  EXPECT_EQ(PixImageToolBase::dockedNumber("PixFilterTool"), 0);
  EXPECT_EQ(PixImageToolBase::dockedNumber("PixClippingTool"), 4);
  EXPECT_EQ(PixImageToolBase::dockedNumber("PixRotateTool"), 5);
  EXPECT_EQ(PixImageToolBase::dockedNumber("PixToneCurveTool"), 6);
  EXPECT_EQ(PixImageToolBase::dockedNumber("PixImageToolBase"),
            static_cast<double>(std::numeric_limits<std::size_t>::max()));
}

// The class list is the process's and the tools' list is kept from its first call: the test
// must be the first to load and list them.
TEST(PixImageToolsFreshProcessTest, ListsTheLoadedToolsInDockingOrderWithUnlistedOnesLast) {
  // Registered ahead of the real tools: the order comes from docking.
  PixClassList::registerClass(pixTestToolClass("PixStickerTool", "PixImageToolBase"));
  PixImageToolBase::load();
  PixClippingTool::load();
  PixRotateTool::load();
  PixClippingTool::load();  // a second load changes nothing
  // A grandchild counts as a descendant; an unrelated class does not.
  PixClassList::registerClass(pixTestToolClass("PixCircleClippingTool", "PixClippingTool"));
  PixClassList::registerClass(pixTestToolClass("PixUnrelated", ""));

  EXPECT_EQ(pixToolNames(PixClassList::subclassesOfClass("PixImageToolBase")),
            (std::vector<std::string>{"PixStickerTool", "PixClippingTool", "PixRotateTool", "PixCircleClippingTool"}));
  EXPECT_EQ(pixToolNames(PixImageTools::list()),
            (std::vector<std::string>{"PixClippingTool", "PixRotateTool", "PixStickerTool", "PixCircleClippingTool"}));
  // Kept from the first call.
  PixClassList::registerClass(pixTestToolClass("PixLateTool", "PixImageToolBase"));
  EXPECT_EQ(PixImageTools::list().size(), 4u);

  const auto crop = PixClassList::classNamed("PixClippingTool");
  ASSERT_TRUE(crop);
  EXPECT_EQ(crop->title, "编辑");
  EXPECT_TRUE(crop->isAvailable);
  EXPECT_EQ(PixRotateTool::toolClass().title, "剪裁");
  EXPECT_EQ(PixImageToolBase::toolClass().title, "None");
  EXPECT_FALSE(PixImageToolBase::toolClass().isAvailable);
}

}  // namespace
