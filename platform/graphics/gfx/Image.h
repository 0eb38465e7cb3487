#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fnd/Json.h"
#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "gfx/PixelBuffer.h"

namespace gfx {

struct DrawOperation;

// The phone's image orientations, with its values.
enum class ImageOrientation {
  Up = 0, Down = 1, Left = 2, Right = 3,
  UpMirrored = 4, DownMirrored = 5, LeftMirrored = 6, RightMirrored = 7,
};

enum class ImageResizingMode { Tile = 0, Stretch = 1 };

// An immutable bitmap of premultiplied pixels with a scale: size in points is pixels /
// scale (width and height swapped for the left and right orientations). Pixels are shared
// between an image and the variants made from it (resizable, re-oriented).
class Image {
 public:
  // nullptr when the bytes are not a PNG, JPEG or WebP this can read, when the picture has
  // more pixels than the setting maxPicturePixels allows (refused before anything is
  // allocated), or when memory cannot hold its pixels. `neededPixels`: the upright size in
  // pixels it is drawn at, at most, for a JPEG to come reduced by its DCT (a half, a quarter
  // or an eighth) while both sides stay at least that; zero, or another format: whole.
  static std::shared_ptr<Image> decode(std::string_view bytes, double scale = 1, Size neededPixels = {});
  // A scale of 0 takes it from the file name ("name@2x.png" is 2, "@3x" 3, else 1).
  static std::shared_ptr<Image> decodeFile(const std::string& path, double scale = 0, Size neededPixels = {});
  // Pixels as 32-bit words 0xAARRGGBB, premultiplied, row after row (no padding).
  static std::shared_ptr<Image> fromPixels(int pixelWidth, int pixelHeight, double scale,
                                           std::vector<std::uint32_t> argbPremultiplied);
  // The same over words already in a buffer, which the image then shares without copying.
  static std::shared_ptr<Image> fromPixels(int pixelWidth, int pixelHeight, double scale, PixelBuffer pixels);
  // An image of pixelWidth × pixelHeight whose pixels `make` returns the first time anyone
  // asks for them, on that thread; nullptr for an empty size. Pixels of the wrong count
  // (a failure) leave the image clear.
  static std::shared_ptr<Image> made(int pixelWidth, int pixelHeight, double scale,
                                     std::function<PixelBuffer()> make);
  // An image of pixelWidth × pixelHeight filled with one colour.
  static std::shared_ptr<Image> filled(int pixelWidth, int pixelHeight, double scale, Color color);
  // An image object without pixels, of size zero: what bars take to draw no background or line.
  static std::shared_ptr<Image> empty();

  Size size() const;
  double scale() const { return scale_; }
  int pixelWidth() const;
  int pixelHeight() const;
  ImageOrientation orientation() const { return orientation_; }
  EdgeInsets capInsets() const { return capInsets_; }
  ImageResizingMode resizingMode() const { return resizingMode_; }
  bool isResizable() const { return !(capInsets_ == EdgeInsets{}); }

  // The colour of a pixel of the stored bitmap (orientation not applied), unpremultiplied.
  Color pixelColor(int x, int y) const;
  // The stored bitmap: pixelWidth() words per row.
  const std::uint32_t* argbPixels() const;
  bool hasAlpha() const;
  // For a picture whose pixels are made when first asked for (a PNG file, a drawing made
  // on demand): starts making them now on a thread of its own, so the first frame that
  // shows it need not wait for all of it. Asking for the pixels meanwhile waits for that
  // thread. Nothing for pixels already there.
  void prepareForDisplay() const;
  // This picture upright at pixelWidth × pixelHeight (at `scale`), resampled once with the
  // averaging filter: for a view that shows a much larger picture small, so a frame draws
  // the copy's pixels and not the whole picture's. Made on another thread the first time a
  // size is asked for: nullptr until it is there. The copies of the last two sizes asked
  // for are kept with the pixels and go with them.
  std::shared_ptr<const Image> displayCopy(int pixelWidth, int pixelHeight, double scale) const;

  std::shared_ptr<Image> resizable(EdgeInsets capInsets,
                                   ImageResizingMode mode = ImageResizingMode::Tile) const;
  std::shared_ptr<Image> withOrientation(ImageOrientation orientation) const;

  // Encoded bytes; empty on failure. JPEG quality 0..1; JPEG drops alpha (over black).
  std::string encodePNG() const;
  std::string encodeJPEG(double quality) const;

  // How the image was made, for tests and logs: set by whoever makes it
  // ({"kind": "color", ...}); null when nobody did. Decoded files carry {"kind": "file"}.
  const fnd::Json& descriptor() const;
  void setDescriptor(fnd::Json descriptor);
  // What was drawn into the context the image was taken from (empty for decoded images).
  const std::vector<DrawOperation>& drawing() const;
  void setDrawing(std::shared_ptr<const std::vector<DrawOperation>> operations);

  struct Bitmap;  // shared pixel storage
  Image(std::shared_ptr<const Bitmap> bitmap, double scale);
  ~Image();

 private:
  std::shared_ptr<const Bitmap> bitmap_;
  double scale_ = 1;
  ImageOrientation orientation_ = ImageOrientation::Up;
  EdgeInsets capInsets_;
  ImageResizingMode resizingMode_ = ImageResizingMode::Tile;
  std::shared_ptr<const fnd::Json> descriptor_;
  std::shared_ptr<const std::vector<DrawOperation>> drawing_;
};

}  // namespace gfx
