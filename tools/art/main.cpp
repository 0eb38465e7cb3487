// Draws the app's bundle pictures into a folder (default: the repository's resources/images).
//   quillor-art [output-folder]
#include <filesystem>
#include <fstream>
#include <iostream>

#include "ArtBook.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "QuillorBuildPaths.h"

int main(int argc, char** argv) {
  // The first argument names the output folder. Without one, the folder is fixed at build time.
  const std::filesystem::path out = argc > 1 ? argv[1] : QUILLOR_ART_OUTPUT_DIR;
  std::filesystem::create_directories(out);
  int failures = 0;
  for (const auto& picture : ArtBook::pictures()) {
    for (int scale : picture.scales) {
      // Each picture is drawn once per scale, each time on a fresh context of its point size at
      // that scale.
      gfx::Context context(picture.size, scale);
      picture.draw(context);
      const auto png = context.takeImage()->encodePNG();
      const auto path = out / picture.fileName(scale);
      // Bundle folders ("PixImageEditor.bundle/<tool>/icon") live below the pictures.
      std::filesystem::create_directories(path.parent_path());
      std::ofstream file(path, std::ios::binary);
      // An empty encoding or a failed write counts as a failure and skips that file. The other
      // pictures are still written.
      if (png.empty() || !file.write(png.data(), static_cast<std::streamsize>(png.size()))) {
        std::cerr << "cannot write " << path << "\n";
        ++failures;
        continue;
      }
      std::cout << path.string() << "\n";
    }
  }
  // The exit status is 1 if any file failed, even though the rest were written.
  return failures == 0 ? 0 : 1;
}
