/*
 * Writes test pictures into a folder, each album a sub-folder, at file paths the caller names so
 * the library's name order is the caller's.
 */
#include "tests/support/PhotoFolder.h"

#include <fstream>
#include <string>

#include "gfx/Image.h"

namespace qltest {

PhotoFolder::PhotoFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::filesystem::create_directories(folder_);
}

std::filesystem::path PhotoFolder::fileFor(const std::string& album, const std::string& name) const {
  std::filesystem::path directory = album.empty() ? folder_ : folder_ / album;
  // Made on each call, so an album needs no setup before its first picture.
  std::filesystem::create_directories(directory);
  return directory / name;
}

std::filesystem::path PhotoFolder::addPicture(const std::string& album, const std::string& name, int pixelWidth,
                                              int pixelHeight, gfx::Color color) {
  auto file = fileFor(album, name);
  // Opening the stream replaces any earlier file of that name; the temporary stream closes,
  // writing its bytes out, at the end of the statement.
  std::ofstream(file, std::ios::binary) << gfx::Image::filled(pixelWidth, pixelHeight, 1, color)->encodePNG();
  return file;
}

std::filesystem::path PhotoFolder::addBrokenPicture(const std::string& album, const std::string& name) {
  // The explicit length keeps the zero bytes inside the literal, where the string would otherwise
  // end early.
  auto file = fileFor(album, name);
  // A PNG's signature and its end chunk, with nothing between: whole, yet no picture.
  std::ofstream(file, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0\0\0IEND\xae\x42\x60\x82", 20);
  return file;
}

}  // namespace qltest
