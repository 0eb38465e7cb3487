#pragma once
#include <climits>
#include <memory>
#include <string>

#include "fnd/Error.h"

namespace gfx {
class Image;
}

// The edit record of one picture file: where it lives, the picture as first given and as
// currently processed, and which edits were applied. The state travels in the file name: the
// base name, then "-E_" and the decimal edit type when it is not 0 (1 enhanced, 2 cropped or
// rotated). The record only tracks names; writing the processed picture is the owner's job.
//
// Names taken from the record are used as single path components inside `fileDir`: a base
// name that is empty, ".", ".." or holds a "/" is refused before any file is touched.
class SimImageEditModel {
 public:
  static constexpr long kEditTypeUnknown = LONG_MAX;

  const std::string& fileDir() const { return fileDir_; }
  void setFileDir(std::string dir) { fileDir_ = std::move(dir); }
  const std::string& fileName() const { return fileName_; }
  void setFileName(std::string name) { fileName_ = std::move(name); }

  // The held original; without one, the file `fileDir`/base name read afresh (not kept).
  std::shared_ptr<const gfx::Image> orignalImage() const;
  void setOrignalImage(std::shared_ptr<const gfx::Image> image) { orignalImage_ = std::move(image); }
  std::shared_ptr<const gfx::Image> processImage() const { return processImage_; }
  void setProcessImage(std::shared_ptr<const gfx::Image> image) { processImage_ = std::move(image); }

  // The first read parses the type from the file name.
  long editType();
  // Renames the file name after the new type; nothing when it is the same.
  void setEditType(long type);

  // Once an edit was made, keeps the held original on disk under the base name, unless a
  // file is there already: JPEG of quality 1.0, or PNG for a name ending in ".png" so the
  // bytes match the name and keep their transparency. Written atomically.
  [[nodiscard]] fnd::OptionalError tryUpdateEditStatus();
  // Removes the kept original, exactly the file `fileDir`/base name.
  [[nodiscard]] fnd::OptionalError cleanup();

  // The part of a name before the first "-E_" (all of it when there is none).
  static std::string orignalNameForEditName(const std::string& name);
  // The base name, with "-E_" and the type appended when the type is not 0.
  static std::string editNameForEditType(long type, const std::string& name);
  // The leading digits after the first "-E_"; 0 when there are none (or no suffix).
  static long editTypeForImageName(const std::string& name);
  // Removes the file `directory`/`name` (not a folder; nothing else is matched). Refuses a
  // name that is not a single path component; a missing file is not an error.
  [[nodiscard]] static fnd::OptionalError deleteImageName(const std::string& name, const std::string& directory);
  // Whether `name` can stand as one file name inside a folder.
  static bool isSinglePathComponent(const std::string& name);

 private:
  std::string fileDir_;
  std::string fileName_;
  std::shared_ptr<const gfx::Image> orignalImage_;
  std::shared_ptr<const gfx::Image> processImage_;
  long editType_ = kEditTypeUnknown;
};
