/*
 * Decodes the first picture of a media's best video stream and makes a thumbnail image of it.
 * decodeFirstPicture reads packets through a MediaInput until the decoder yields a frame, then
 * converts that frame to BGRA. turned() applies the stream's display rotation, and firstFrame
 * scales the upright picture to fit the requested size at the screen's scale. ffmpegMovieThumbnail
 * and ffmpegLocalMovie both open an input and share firstFrame; the second also reads the
 * duration.
 */
#include "videoplayer/FFmpegMovieThumbnail.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libswscale/swscale.h>
}

#include "fnd/Settings.h"
#include "gfx/Image.h"
#include "ui/Screen.h"
#include "videoplayer/MediaInput.h"

namespace videoplayer {
namespace {

// The first picture of the best video stream, as BGRA words at its coded size.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  double rotation = 0;  // degrees the picture must turn clockwise to stand upright
};

bool decodeFirstPicture(MediaInput& input, Picture& out) {
  AVFormatContext* context = input.context();
  const AVCodec* codec = nullptr;
  int index = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  // No video stream, or no decoder for it: no thumbnail.
  if (index < 0 || !codec) return false;
  AVStream* stream = context->streams[index];
  if (const auto* matrix = reinterpret_cast<const std::int32_t*>(
          av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr))) {
    double angle = -av_display_rotation_get(matrix);
    // Rounded to the nearest quarter turn and brought into 0..359: a matrix read as -90 gives
    // angle 90, stored as 90; one read as 90 gives -90, then -90 + 360 = 270.
    if (!std::isnan(angle)) out.rotation = std::fmod(std::round(angle / 90) * 90 + 360, 360);
  }
  AVCodecContext* decoder = avcodec_alloc_context3(codec);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  bool found = false;
  if (decoder) input.applyFrameLimit(decoder);
  if (decoder && avcodec_parameters_to_context(decoder, stream->codecpar) >= 0 &&
      avcodec_open2(decoder, codec, nullptr) >= 0) {
    bool ended = false;
    while (!found && !input.deadlinePassed()) {
      int read = ended ? AVERROR_EOF : av_read_frame(context, packet);
      // Packets of other streams are skipped without touching the decoder.
      if (read >= 0 && packet->stream_index != index) {
        av_packet_unref(packet);
        continue;
      }
      ended = read < 0;
      // Once the input ends, a null packet is sent, which asks the decoder to flush the frames it
      // still holds.
      avcodec_send_packet(decoder, ended ? nullptr : packet);
      av_packet_unref(packet);
      int received = avcodec_receive_frame(decoder, frame);
      if (received == 0) {
        found = true;
      } else if (received != AVERROR(EAGAIN) || ended) {
        break;
      }
    }
  }
  // MediaInput decides whether the frame's size is acceptable; a frame it rejects gives no
  // thumbnail.
  if (found && !input.frameFits(frame->width, frame->height)) found = false;
  if (found) {
    out.width = frame->width;
    out.height = frame->height;
    try {
      out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    } catch (const std::bad_alloc&) {
      found = false;  // a picture memory cannot hold gives no thumbnail
    }
  }
  if (found) {
    // Same size in and out: the scaler only converts the decoder's pixel format to BGRA.
    SwsContext* scaler = sws_getContext(out.width, out.height,
                                        static_cast<AVPixelFormat>(frame->format), out.width,
                                        out.height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr,
                                        nullptr, nullptr);
    std::uint8_t* planes[4] = {reinterpret_cast<std::uint8_t*>(out.pixels.data())};
    int strides[4] = {out.width * 4};
    found = scaler && sws_scale(scaler, frame->data, frame->linesize, 0, out.height, planes,
                                strides) > 0;
    sws_freeContext(scaler);
  }
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&decoder);
  return found;
}

// Turns the picture clockwise by a multiple of 90 degrees.
Picture turned(const Picture& in) {
  if (in.rotation == 0) return in;
  Picture out;
  bool quarter = in.rotation == 90 || in.rotation == 270;
  out.width = quarter ? in.height : in.width;
  out.height = quarter ? in.width : in.height;
  out.pixels.resize(in.pixels.size());
  for (int y = 0; y < in.height; ++y) {
    for (int x = 0; x < in.width; ++x) {
      int tx = x, ty = y;
      if (in.rotation == 90) {
        // Column y counted from the right: in a 4x2 picture, pixel (0,0) lands at (1,0), the
        // top-right corner of the 2x4 result.
        tx = in.height - 1 - y;
        ty = x;
      } else if (in.rotation == 180) {
        tx = in.width - 1 - x;
        ty = in.height - 1 - y;
      } else if (in.rotation == 270) {
        tx = y;
        ty = in.width - 1 - x;
      }
      out.pixels[static_cast<std::size_t>(ty) * out.width + tx] =
          in.pixels[static_cast<std::size_t>(y) * in.width + x];
    }
  }
  return out;
}

std::shared_ptr<gfx::Image> firstFrame(MediaInput& input, gfx::Size size) {
  Picture picture;
  if (!decodeFirstPicture(input, picture)) return nullptr;
  picture = turned(picture);

  double scale = ui::Screen::main().scale();
  // The fitting scale in device pixels: a 1920x1080 picture for a 160x90 size at screen scale 2
  // gives fit = min(320/1920, 180/1080) = 1/6, so 320x180; a smaller picture is scaled up the same
  // way.
  double fit = std::min(size.width * scale / picture.width, size.height * scale / picture.height);
  // At least one pixel on each side, even for a very thin picture.
  int width = std::max(1, static_cast<int>(std::lround(picture.width * fit)));
  int height = std::max(1, static_cast<int>(std::lround(picture.height * fit)));
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  SwsContext* scaler = sws_getContext(picture.width, picture.height, AV_PIX_FMT_BGRA, width,
                                      height, AV_PIX_FMT_BGRA, SWS_AREA, nullptr, nullptr, nullptr);
  if (!scaler) return nullptr;
  const std::uint8_t* source[4] = {reinterpret_cast<const std::uint8_t*>(picture.pixels.data())};
  int sourceStrides[4] = {picture.width * 4};
  std::uint8_t* target[4] = {reinterpret_cast<std::uint8_t*>(pixels.data())};
  int targetStrides[4] = {width * 4};
  sws_scale(scaler, source, sourceStrides, 0, picture.height, target, targetStrides);
  sws_freeContext(scaler);
  return gfx::Image::fromPixels(width, height, scale, std::move(pixels));
}

}  // namespace

std::shared_ptr<gfx::Image> ffmpegMovieThumbnail(const std::string& url, gfx::Size size,
                                                 double timeoutSeconds) {
  // An empty or negative size gives no thumbnail before any input is opened.
  if (size.width <= 0 || size.height <= 0) return nullptr;
  std::atomic<bool> never{false};
  const fnd::Settings& settings = fnd::Settings::shared();
  // The flag handed to MediaInput is never set here; the limits come from the shared settings.
  MediaInput input(never, settings.allowLocalVideoFiles, settings.maxPicturePixels);
  if (input.open(url, timeoutSeconds) != 0) return nullptr;
  return firstFrame(input, size);
}

LocalMovie ffmpegLocalMovie(const std::filesystem::path& file, gfx::Size thumbnailSize, double timeoutSeconds) {
  std::atomic<bool> never{false};
  MediaInput input(never, true, fnd::Settings::shared().maxPicturePixels);
  if (input.open("file:" + file.string(), timeoutSeconds) != 0) return {};
  LocalMovie movie;
  // The container's duration is in AV_TIME_BASE units (microseconds): 12,500,000 becomes 12.5
  // seconds; an unknown duration leaves the default.
  if (input.context()->duration > 0) movie.duration = static_cast<double>(input.context()->duration) / AV_TIME_BASE;
  if (thumbnailSize.width > 0 && thumbnailSize.height > 0) movie.thumbnail = firstFrame(input, thumbnailSize);
  return movie;
}

}  // namespace videoplayer
