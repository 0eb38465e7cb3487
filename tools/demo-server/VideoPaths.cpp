/*
 * Serves files from the build's demo video folder under kDemoVideoPath. The name after the prefix
 * must pass isDemoVideoName, the file is read whole into memory, and the content type comes from
 * its extension.
 */
#include "tools/demo-server/VideoPaths.h"

#include <fstream>
#include <iterator>
#include <string>

#include "QuillorBuildPaths.h"
#include "tools/demo-server/DemoServer.h"

namespace {

// Plain names only, one optional "hls/" folder: a request cannot climb out of the folder.
bool isDemoVideoName(const std::string& name) {
  std::string file = name.starts_with("hls/") ? name.substr(4) : name;
  // A leading dot is refused, which rules out "." and ".." and hidden files. '/' is outside the
  // allowed set, so "hls/" is the only folder that can be reached, and "hls/hls/x" fails.
  if (file.empty() || file.front() == '.') return false;
  for (char c : file) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '.' || c == '_' || c == '-';
    if (!plain) return false;
  }
  return true;
}

std::string demoVideoContentType(const std::string& name) {
  if (name.ends_with(".mp4")) return "video/mp4";
  // Any other extension, such as "lesson.webm", is served as octet-stream.
  if (name.ends_with(".m3u8")) return "application/vnd.apple.mpegurl";
  if (name.ends_with(".ts")) return "video/mp2t";
  return "application/octet-stream";
}

DemoResource demoVideoFile(const std::string& path) {
  std::string name = path.substr(std::string(kDemoVideoPath).size());
  if (!isDemoVideoName(name)) return DemoResource::notFound();
  std::ifstream in(std::string(QUILLOR_DEMO_VIDEO_DIR) + "/" + name, std::ios::binary);
  // A missing or unreadable file answers notFound rather than an empty body.
  if (!in) return DemoResource::notFound();
  return DemoResource::bytes(demoVideoContentType(name),
                             std::string(std::istreambuf_iterator<char>(in), {}));
}

}  // namespace

void addVideoPaths(DemoServer& server) {
  server.handleResource(kDemoVideoPath,
                        [](const DemoResourceRequest& r) { return demoVideoFile(r.path); });
}
