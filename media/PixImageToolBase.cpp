/*
 * Base for every editing tool. It keeps the editor weakly and registers itself as an unavailable
 * class with no superclass. It holds the docking order and looks up icons by class name. Its
 * execute hands back the shown picture unchanged.
 */
#include "media/PixImageToolBase.h"


#include <limits>
#include <nlohmann/json.hpp>

#include "core/util/SimImageCache.h"
#include "gfx/Image.h"
#include "media/PixClassList.h"
#include "media/SimImageEditorVC.h"
#include "ui/ImageView.h"

PixImageToolBase::PixImageToolBase(std::weak_ptr<SimImageEditorVC> editor) : editor_(std::move(editor)) {}

PixImageToolBase::~PixImageToolBase() = default;

void PixImageToolBase::load() { PixClassList::registerClass(toolClass()); }

PixToolClass PixImageToolBase::toolClass() {
  return PixToolClass{kClassName, "", "None", false,
                      [](std::weak_ptr<SimImageEditorVC> editor) {
                        return std::make_shared<PixImageToolBase>(std::move(editor));
                      }};
}

double PixImageToolBase::dockedNumber(const std::string& className) {
  static const char* const kOrder[] = {"PixFilterTool",   "PixAdjustmentTool", "PixEffectTool",
                                       "PixBlurTool",     "PixClippingTool",   "PixRotateTool",
                                       "PixToneCurveTool"};
  for (std::size_t i = 0; i < std::size(kOrder); ++i) {
    // A linear search; the index of the matching name is its docking number.
    if (className == kOrder[i]) return static_cast<double>(i);
  }
  // Any name outside the order gets the largest size_t as a double, for instance "PixStickerTool",
  // so such tools sort after every docked one.
  return static_cast<double>(std::numeric_limits<std::size_t>::max());
}

std::shared_ptr<const gfx::Image> PixImageToolBase::iconImage(const std::string& className) {
  // For "PixRotateTool" this asks for "PixImageEditor.bundle/PixRotateTool/icon.png".
  return SimImageCache::imageNamed("PixImageEditor.bundle/" + className + "/icon.png", true);
}

void PixImageToolBase::setup() {}

void PixImageToolBase::executeWithCompletionBlock(Completion completion) {
  auto owner = editor();
  // With no editor the completion still runs, with a null picture.
  std::shared_ptr<const gfx::Image> image = owner ? owner->imageView()->image() : nullptr;
  if (completion) completion(std::move(image), std::nullopt, fnd::Json());
}

void PixImageToolBase::cleanup() {}
