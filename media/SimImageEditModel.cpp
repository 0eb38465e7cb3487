/*
 * Reads and rewrites the edit state carried in a picture's file name, and manages the kept
 * original that sits beside it. The static helpers split a name at the first "-E_" into a base
 * name and a decimal type, and build names back from those parts. editType caches the parsed type
 * until setEditType changes it and renames the file. tryUpdateEditStatus and cleanup both map the
 * current name to its base and refuse that base unless it is a single path component. Only then do
 * they write or remove the file fileDir/base.
 */
#include "media/SimImageEditModel.h"

#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "fnd/AtomicFile.h"
#include "gfx/Image.h"

namespace {

// Three characters long; editTypeForImageName skips past it by that fixed count.
constexpr const char* kEditSuffix = "-E_";
constexpr const char* kEditModelErrorDomain = "SimImageEditModel";

// Error code 1 of this domain, returned before any file is touched by both tryUpdateEditStatus and
// deleteImageName.
fnd::Error unsafeNameError(const std::string& name) {
  return fnd::Error{kEditModelErrorDomain, 1, "not a file name inside the folder: \"" + name + "\"",
                    fnd::Json::object()};
}

bool editModelEndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::shared_ptr<const gfx::Image> SimImageEditModel::orignalImage() const {
  // A held original wins; otherwise the file is decoded again on every call, and a refused base
  // gives null without reading the disk.
  if (orignalImage_) return orignalImage_;
  const std::string base = orignalNameForEditName(fileName_);
  if (!isSinglePathComponent(base)) return nullptr;
  return gfx::Image::decodeFile((std::filesystem::path(fileDir_) / base).string(), 1);
}

long SimImageEditModel::editType() {
  // LONG_MAX marks "not parsed yet"; the parser saturates at LONG_MAX - 1, so a parsed value never
  // equals the marker and the parse runs once.
  if (editType_ == kEditTypeUnknown) editType_ = editTypeForImageName(fileName_);
  return editType_;
}

void SimImageEditModel::setEditType(long type) {
  // Compared against the cached field, so before the first parse any type rebuilds the name, e.g.
  // "x-E_02" given type 2 becomes "x-E_2".
  if (type == editType_) return;
  editType_ = type;
  fileName_ = editNameForEditType(type, fileName_);
}

fnd::OptionalError SimImageEditModel::tryUpdateEditStatus() {
  const std::string base = orignalNameForEditName(fileName_);
  // Checked first, so a refused base is an error even when type 0 or no original would have meant
  // no write.
  if (!isSinglePathComponent(base)) return unsafeNameError(base);
  // Nothing to keep, which is not an error.
  if (editType() == 0 || !orignalImage_) return std::nullopt;
  const std::filesystem::path file = std::filesystem::path(fileDir_) / base;
  std::error_code ignored;
  // symlink_status does not follow links, so an entry under the name counts as present even when
  // it is a link to nothing, and no link is written through.
  if (std::filesystem::exists(std::filesystem::symlink_status(file, ignored))) return std::nullopt;
  // Only an exact lower-case ".png" ending picks PNG; any other name gets JPEG bytes.
  const std::string bytes =
      editModelEndsWith(base, ".png") ? orignalImage_->encodePNG() : orignalImage_->encodeJPEG(1.0);
  // Error code 2; this stops an empty file from being written.
  if (bytes.empty()) {
    return fnd::Error{kEditModelErrorDomain, 2, "the original picture could not be encoded", fnd::Json::object()};
  }
  return fnd::writeFileAtomically(file, bytes);
}

fnd::OptionalError SimImageEditModel::cleanup() {
  // The same base that tryUpdateEditStatus writes; it needs neither a held original nor a type.
  return deleteImageName(orignalNameForEditName(fileName_), fileDir_);
}

std::string SimImageEditModel::orignalNameForEditName(const std::string& name) {
  const auto at = name.find(kEditSuffix);
  // "a-E_2-E_1" gives "a"; a name that starts with "-E_" gives "", which isSinglePathComponent
  // refuses.
  return at == std::string::npos ? name : name.substr(0, at);
}

std::string SimImageEditModel::editNameForEditType(long type, const std::string& name) {
  const std::string base = orignalNameForEditName(name);
  // Type 0 drops the suffix entirely instead of writing "-E_0".
  if (type == 0) return base;
  return base + kEditSuffix + std::to_string(type);
}

long SimImageEditModel::editTypeForImageName(const std::string& name) {
  const auto at = name.find(kEditSuffix);
  if (at == std::string::npos) return 0;
  long value = 0;
  // at + 3 is just past "-E_". Only the leading digits count: "p-E_12x" gives 12 and "p-E_-3"
  // gives 0.
  for (std::size_t i = at + 3; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i) {
    const int digit = name[i] - '0';
    // Tested before the multiply: value * 10 + digit fits exactly when value <= (LONG_MAX - digit)
    // / 10 with integer division.
    if (value > (LONG_MAX - digit) / 10) return LONG_MAX - 1;  // saturate below "unknown"
    value = value * 10 + digit;
  }
  return value;
}

bool SimImageEditModel::isSinglePathComponent(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

fnd::OptionalError SimImageEditModel::deleteImageName(const std::string& name, const std::string& directory) {
  if (!isSinglePathComponent(name)) return unsafeNameError(name);
  const std::filesystem::path file = std::filesystem::path(directory) / name;
  std::error_code error;
  const auto status = std::filesystem::symlink_status(file, error);
  // A status error, a missing entry and a directory all return without removing anything; a link
  // found here is removed itself, not its target.
  if (error || !std::filesystem::exists(status) || std::filesystem::is_directory(status)) return std::nullopt;
  std::filesystem::remove(file, error);  // errors are ignored, as a missing file would be
  return std::nullopt;
}
