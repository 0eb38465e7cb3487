#include "gfx/Image.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <nlohmann/json.hpp>

#include "fnd/Settings.h"
#include "fnd/DispatchQueue.h"
#include "fnd/RunLoop.h"
#include "gfx/Context.h"
#include "gfx/DrawOperation.h"
#include "gfx/ImageCodecs.h"
#include "gfx/PictureMemory.h"

namespace gfx {

namespace {

// `count` clear words that nobody writes (images are immutable): pages of zeros the kernel
// maps on reading, so a picture that failed late costs no memory. Empty when even the
// address space is not to be had.
PixelBuffer clearWords(std::size_t count) {
  const std::size_t bytes = count * sizeof(std::uint32_t);
  void* words = mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (words == MAP_FAILED) return {};
  try {
    return PixelBuffer::adopt(static_cast<std::uint32_t*>(words), count,
                              std::shared_ptr<void>(words, [bytes](void* p) { munmap(p, bytes); }));
  } catch (const std::bad_alloc&) {
    return {};  // the deleter has unmapped them
  }
}

}  // namespace

// Pixels, or a way to make them when first asked for: a picture read by name is often never
// drawn (the launch picture of a signed-out start), nor is a background made ahead for a
// state or a view that never shows, and making a full screen costs tens of milliseconds,
// most of it first touches of the new pages. Images are shared across threads, so the
// pixels are made once, under a once-flag.
struct Image::Bitmap {
  Bitmap() = default;
  Bitmap(int w, int h, PixelBuffer pixels) : width(w), height(h), argb_(std::move(pixels)) { count(); }
  Bitmap(int w, int h, std::function<PixelBuffer()> make) : width(w), height(h), lazy_(true), make_(std::move(make)) {}

  // The maker thread reads this object: it goes first.
  ~Bitmap() {
    if (maker_.joinable()) maker_.join();
    PictureMemory::remove(counted_);
  }

  const PixelBuffer& argb() const {
    if (lazy_) std::call_once(made_, [this] { make(); });
    return argb_;
  }

  // Makes the pixels on a thread of this bitmap's own, at most once; whoever asks for them
  // meanwhile waits for it (the once-flag). A failure there leaves them to the first asker.
  void prepare() const {
    if (!lazy_ || made()) return;
    std::lock_guard lock(makerMutex_);
    if (maker_.joinable()) return;
    try {
      maker_ = std::thread([this] {
        try {
          argb();
        } catch (const std::exception&) {
        }
      });
    } catch (const std::system_error&) {
    }
  }

  const int width = 0;
  const int height = 0;

  // Resampled copies (displayCopy), most recently asked for first; an entry without an
  // image is still being made.
  struct Copy {
    int width = 0;
    int height = 0;
    double scale = 1;
    ImageOrientation orientation = ImageOrientation::Up;
    std::shared_ptr<const Image> image;
  };
  static constexpr std::size_t kKeptCopies = 2;
  mutable std::mutex copiesMutex;
  mutable std::vector<Copy> copies;

 private:
  void make() const {
    argb_ = make_();
    if (argb_.size() != static_cast<std::size_t>(width) * height) {
      // A file damaged after a sound header, or pixels memory could not hold: the picture
      // shows nothing rather than failing late.
      argb_ = clearWords(static_cast<std::size_t>(width) * height);
    } else {
      count();
    }
    make_ = nullptr;  // what it held (a file's bytes, a drawing's inputs) is not needed again
    ready_.store(true, std::memory_order_release);
  }

  bool made() const { return ready_.load(std::memory_order_acquire); }

  void count() const {
    counted_ = argb_.size() * sizeof(std::uint32_t);
    PictureMemory::add(counted_);
  }

  const bool lazy_ = false;
  mutable std::once_flag made_;
  mutable std::function<PixelBuffer()> make_;
  mutable PixelBuffer argb_;
  mutable std::atomic<bool> ready_{false};
  mutable std::mutex makerMutex_;
  mutable std::thread maker_;
  mutable std::size_t counted_ = 0;  // bytes added to the picture memory
};

namespace {

bool isSideways(ImageOrientation o) {
  return o == ImageOrientation::Left || o == ImageOrientation::Right ||
         o == ImageOrientation::LeftMirrored || o == ImageOrientation::RightMirrored;
}

double scaleFromFileName(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  name = name.substr(0, name.find_last_of('.'));
  for (auto [mark, scale] : {std::pair{"@3x", 3.0}, std::pair{"@2x", 2.0}}) {
    auto at = name.rfind(mark);
    // "name@2x" or a device suffix after it ("name@2x~ipad").
    if (at != std::string::npos && (at + 3 == name.size() || name[at + 3] == '~')) return scale;
  }
  return 1;
}

}  // namespace

Image::Image(std::shared_ptr<const Bitmap> bitmap, double scale)
    : bitmap_(std::move(bitmap)), scale_(scale > 0 ? scale : 1) {}

Image::~Image() = default;

std::shared_ptr<Image> Image::decode(std::string_view bytes, double scale, Size neededPixels) {
  const codecs::DecodeOptions options{fnd::Settings::shared().maxPicturePixels, neededPixels};
  auto decoded = codecs::decodePNG(bytes, options);
  if (!decoded) decoded = codecs::decodeJPEG(bytes, options);
  if (!decoded) decoded = codecs::decodeWebP(bytes, options);
  if (!decoded || decoded->width <= 0 || decoded->height <= 0) return nullptr;
  auto bitmap = std::make_shared<Bitmap>(decoded->width, decoded->height, std::move(decoded->argb));
  auto image = std::make_shared<Image>(std::move(bitmap), scale);
  image->orientation_ = decoded->orientation;
  return image;
}

std::shared_ptr<Image> Image::decodeFile(const std::string& path, double scale, Size neededPixels) {
  // One read of the known size: growing a string character by character reallocates and
  // first-touches every size on the way, milliseconds for a full-screen picture.
  std::error_code error;
  const auto fileSize = std::filesystem::file_size(path, error);  // a folder or no file: an error
  if (error) return nullptr;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::string bytes(static_cast<std::size_t>(fileSize), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(fileSize));
  bytes.resize(static_cast<std::size_t>(in.gcount()));  // a file cut short meanwhile is read as it now is
  if (scale <= 0) scale = scaleFromFileName(path);
  std::shared_ptr<Image> image;
  const codecs::DecodeOptions options{fnd::Settings::shared().maxPicturePixels, neededPixels};
  auto size = codecs::pngSize(bytes);
  if (size && size->first > 0 && size->second > 0 &&
      static_cast<std::uint64_t>(size->first) * static_cast<std::uint64_t>(size->second) <= options.maxPixels) {
    image = made(size->first, size->second, scale, [png = std::move(bytes), size = *size, options] {
      auto decoded = codecs::decodePNG(png, options);
      return decoded && decoded->width == size.first && decoded->height == size.second ? std::move(decoded->argb)
                                                                                       : PixelBuffer();
    });
  } else {
    image = decode(bytes, scale, neededPixels);
  }
  if (image) image->setDescriptor({{"kind", "file"}, {"path", path}});
  return image;
}

std::shared_ptr<Image> Image::made(int pixelWidth, int pixelHeight, double scale, std::function<PixelBuffer()> make) {
  if (pixelWidth <= 0 || pixelHeight <= 0 || !make) return nullptr;
  return std::make_shared<Image>(std::make_shared<Bitmap>(pixelWidth, pixelHeight, std::move(make)), scale);
}

std::shared_ptr<Image> Image::fromPixels(int pixelWidth, int pixelHeight, double scale,
                                         std::vector<std::uint32_t> argbPremultiplied) {
  return fromPixels(pixelWidth, pixelHeight, scale, PixelBuffer::fromVector(std::move(argbPremultiplied)));
}

std::shared_ptr<Image> Image::fromPixels(int pixelWidth, int pixelHeight, double scale, PixelBuffer pixels) {
  if (pixelWidth <= 0 || pixelHeight <= 0 || pixels.size() != static_cast<std::size_t>(pixelWidth) * pixelHeight) {
    return nullptr;
  }
  auto bitmap = std::make_shared<Bitmap>(pixelWidth, pixelHeight, std::move(pixels));
  return std::make_shared<Image>(std::move(bitmap), scale);
}

std::shared_ptr<Image> Image::filled(int pixelWidth, int pixelHeight, double scale, Color c) {
  auto channel = [&](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  double a = std::clamp(c.a, 0.0, 1.0);
  std::uint32_t px = channel(a) << 24 | channel(c.r * a) << 16 | channel(c.g * a) << 8 | channel(c.b * a);
  if (pixelWidth <= 0 || pixelHeight <= 0) return nullptr;
  return fromPixels(pixelWidth, pixelHeight, scale,
                    std::vector<std::uint32_t>(static_cast<std::size_t>(pixelWidth) * pixelHeight, px));
}

std::shared_ptr<Image> Image::empty() { return std::make_shared<Image>(std::make_shared<const Bitmap>(), 1); }

int Image::pixelWidth() const { return bitmap_->width; }
int Image::pixelHeight() const { return bitmap_->height; }

Size Image::size() const {
  Size s{bitmap_->width / scale_, bitmap_->height / scale_};
  return isSideways(orientation_) ? Size{s.height, s.width} : s;
}

Color Image::pixelColor(int x, int y) const {
  if (x < 0 || y < 0 || x >= bitmap_->width || y >= bitmap_->height) return Color::clear();
  std::uint32_t px = bitmap_->argb().data()[static_cast<std::size_t>(y) * bitmap_->width + x];
  double a = (px >> 24) / 255.0;
  if (a == 0) return Color::clear();
  auto c = [&](int shift) { return std::min(1.0, ((px >> shift) & 0xff) / 255.0 / a); };
  return {c(16), c(8), c(0), a};
}

const std::uint32_t* Image::argbPixels() const { return bitmap_->argb().data(); }

void Image::prepareForDisplay() const { bitmap_->prepare(); }

std::shared_ptr<const Image> Image::displayCopy(int pixelWidth, int pixelHeight, double scale) const {
  if (pixelWidth <= 0 || pixelHeight <= 0 || scale <= 0 || isResizable()) return nullptr;
  auto matches = [pixelWidth, pixelHeight, scale, orientation = orientation_](const Bitmap::Copy& c) {
    return c.width == pixelWidth && c.height == pixelHeight && c.scale == scale && c.orientation == orientation;
  };
  {
    std::lock_guard lock(bitmap_->copiesMutex);
    auto& copies = bitmap_->copies;
    auto it = std::find_if(copies.begin(), copies.end(), matches);
    if (it != copies.end()) {
      std::rotate(copies.begin(), it, it + 1);
      if (!copies.front().image) return nullptr;
      // The copy stands for this picture in what a context records.
      auto copy = std::make_shared<Image>(*copies.front().image);
      copy->descriptor_ = descriptor_;
      return copy;
    }
    copies.insert(copies.begin(), Bitmap::Copy{pixelWidth, pixelHeight, scale, orientation_, nullptr});
    if (copies.size() > Bitmap::kKeptCopies) copies.pop_back();
  }
  // The job holds the pixels weakly: a picture let go meanwhile needs no copy.
  std::weak_ptr<const Bitmap> weak = bitmap_;
  fnd::globalQueue().async([weak, pixelWidth, pixelHeight, scale, orientation = orientation_, matches] {
    auto bitmap = weak.lock();
    if (!bitmap) return;
    auto source = std::make_shared<Image>(bitmap, 1);
    source->orientation_ = orientation;
    const Size size{pixelWidth / scale, pixelHeight / scale};
    Context context(size, scale);
    context.setInterpolationQuality(InterpolationQuality::High);
    context.drawImage(source, Rect{{0, 0}, size});
    std::shared_ptr<Image> copy = std::move(context).takeImage();
    if (!copy) return;
    copy->setDrawing(nullptr);  // it would hold the source pixels
    {
      std::lock_guard lock(bitmap->copiesMutex);
      auto& copies = bitmap->copies;
      auto it = std::find_if(copies.begin(), copies.end(), matches);
      if (it != copies.end()) it->image = std::move(copy);
    }
    // Wakes the main run loop: whoever waits to draw it sees it there.
    fnd::mainQueue().async([] {});
  });
  return nullptr;
}

bool Image::hasAlpha() const {
  for (std::uint32_t px : bitmap_->argb()) {
    if ((px >> 24) != 0xff) return true;
  }
  return false;
}

std::shared_ptr<Image> Image::resizable(EdgeInsets capInsets, ImageResizingMode mode) const {
  auto copy = std::make_shared<Image>(*this);
  copy->capInsets_ = capInsets;
  copy->resizingMode_ = mode;
  return copy;
}

std::shared_ptr<Image> Image::withOrientation(ImageOrientation orientation) const {
  auto copy = std::make_shared<Image>(*this);
  copy->orientation_ = orientation;
  return copy;
}

std::string Image::encodePNG() const {
  return codecs::encodePNG(bitmap_->argb().data(), bitmap_->width, bitmap_->height);
}

std::string Image::encodeJPEG(double quality) const {
  return codecs::encodeJPEG(bitmap_->argb().data(), bitmap_->width, bitmap_->height, quality);
}

const fnd::Json& Image::descriptor() const {
  static const fnd::Json none;
  return descriptor_ ? *descriptor_ : none;
}

void Image::setDescriptor(fnd::Json descriptor) {
  descriptor_ = std::make_shared<const fnd::Json>(std::move(descriptor));
}

const std::vector<DrawOperation>& Image::drawing() const {
  static const std::vector<DrawOperation> none;
  return drawing_ ? *drawing_ : none;
}

void Image::setDrawing(std::shared_ptr<const std::vector<DrawOperation>> operations) {
  drawing_ = std::move(operations);
}

}  // namespace gfx
