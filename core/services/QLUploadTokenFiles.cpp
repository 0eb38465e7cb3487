#include "core/services/QLUploadTokenFiles.h"

#include <filesystem>
#include <mutex>
#include <system_error>

#include "fnd/Log.h"
#include "fnd/MainThread.h"
#include "fnd/Paths.h"

std::string QLUploadTokenFiles::path(long type) {
  // The folders are made once for each library folder: the app's stays where it is for the
  // whole process, but a new home (each test has its own) needs them made again under it.
  struct Folder {
    std::mutex mutex;
    std::filesystem::path library, upload;
  };
  static auto* folder = new Folder();  // never destroyed: a late upload may still ask
  std::lock_guard<std::mutex> lock(folder->mutex);
  const std::filesystem::path library = fnd::Paths::library();
  if (folder->upload.empty() || library != folder->library) {
    folder->library = library;
    folder->upload = library / "TessalyDB" / "Upload";
    std::error_code ec;
    std::filesystem::create_directories(folder->upload, ec);
    if (ec) fnd::log("[upload] cannot make " + folder->upload.string() + ": " + ec.message());
  }
  return (folder->upload / std::to_string(type)).string();
}

void QLUploadTokenFiles::remove(long type) {
  std::error_code ec;
  std::filesystem::remove(path(type), ec);
}

void QLUploadTokenFiles::removeAll() {
  FND_ASSERT_MAIN_THREAD();
  const std::filesystem::path folder = std::filesystem::path(path(0)).parent_path();
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code removeError;
    std::filesystem::remove(it->path(), removeError);
  }
}
