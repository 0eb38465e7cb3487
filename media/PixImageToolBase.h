#pragma once
#include <functional>
#include <memory>
#include <string>

#include "fnd/Error.h"
#include "fnd/Json.h"
#include "media/PixToolClass.h"

namespace gfx {
class Image;
}
class SimImageEditorVC;

// One editing tool of the image editor. The editor drives it in this order: made with the
// editor (held weakly, the editor owns the tool), `setup` when it becomes current,
// `executeWithCompletionBlock` when the user applies, `cleanup` when it stops being current.
// The base does nothing in set-up and clean-up and applies nothing.
class PixImageToolBase : public std::enable_shared_from_this<PixImageToolBase> {
 public:
  // The picture, or an error, and extra information; always called on the main queue.
  using Completion = std::function<void(std::shared_ptr<const gfx::Image> image,
                                        fnd::OptionalError error, fnd::Json info)>;

  static constexpr const char* kClassName = "PixImageToolBase";

  explicit PixImageToolBase(std::weak_ptr<SimImageEditorVC> editor);
  virtual ~PixImageToolBase();

  // The base class for the registry: title "None", not available.
  static PixToolClass toolClass();
  // Registers the class with the class list (the load hook).
  static void load();
  // The place of the class's name in the docking order ("PixFilterTool" 0 … "PixToneCurveTool"
  // 6); a name outside the order answers the largest index there is, so it sorts last.
  static double dockedNumber(const std::string& className);
  // The tool's icon from the editor's bundle folder, one folder per tool class.
  static std::shared_ptr<const gfx::Image> iconImage(const std::string& className);

  std::shared_ptr<SimImageEditorVC> editor() const { return editor_.lock(); }

  virtual void setup();
  // The base hands back the picture the editor's image view shows, at once.
  virtual void executeWithCompletionBlock(Completion completion);
  virtual void cleanup();

 private:
  std::weak_ptr<SimImageEditorVC> editor_;
};
