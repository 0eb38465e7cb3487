/*
 * Builds an in-memory map of demo data. The constructor walks one folder, parses each regular file
 * ending in ".json", and keys the parsed value by the file name without its extension. at() then
 * only looks names up. A folder or file that cannot be read or parsed throws during construction,
 * so later lookups never touch the disk.
 */
#include "tools/demo-server/DemoData.h"

#include <fstream>
#include <stdexcept>
#include "QuillorBuildPaths.h"

#ifndef QUILLOR_DEMO_DATA_DIR
#error "QUILLOR_DEMO_DATA_DIR names the demo data folder"
#endif

DemoData::DemoData(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) {
    throw std::runtime_error("demo data folder " + folder.string() + ": " + ec.message());
  }
  for (const auto& entry : it) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // Parsing runs with exceptions off, so a syntax error gives a discarded value that is checked
    // below instead of throwing the library's own error.
    fnd::Json value = fnd::Json::parse(in, nullptr, false);
    if (!in.good() && !in.eof()) {
      throw std::runtime_error("demo data " + entry.path().string() + ": unreadable");
    }
    if (value.is_discarded()) {
      throw std::runtime_error("demo data " + entry.path().string() + ": not JSON");
    }
    files_.emplace(entry.path().stem().string(), std::move(value));
  }
}

const fnd::Json& DemoData::at(const std::string& name) const {
  auto it = files_.find(name);
  if (it == files_.end()) throw std::out_of_range("no demo data named " + name);
  return it->second;
}

std::filesystem::path DemoData::defaultFolder() { return QUILLOR_DEMO_DATA_DIR; }
