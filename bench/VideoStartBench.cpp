// The first picture of a video: the app's player from prepareToPlay() to the frame in its
// view, against a bare libav program that opens the same file and decodes its first picture
// to BGRA. Both run alternately in each iteration, so load on the machine falls on both; the
// counters give each side's median and their ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fnd/RunLoop.h"
#include "fnd/Settings.h"
#include "gfx/Image.h"
#include "ui/ImageView.h"
#include "videoplayer/FFmpegVideoPlayer.h"

namespace {

using Steady = std::chrono::steady_clock;

double millisecondsSince(Steady::time_point start) {
  return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

// A lesson-like clip of 16:9 pictures `height` high: H.264 at 25 frames a second with AAC
// sound and a text subtitle track, five seconds.
std::string videoBenchClip(const std::filesystem::path& folder, int height) {
  const std::string size = std::to_string(height * 16 / 9) + "x" + std::to_string(height);
  const auto subtitles = folder / "lesson.ass";
  const auto clip = folder / "lesson.mkv";
  std::string command =
      "printf '[Script Info]\\nScriptType: v4.00+\\n\\n[Events]\\n"
      "Format: Layer, Start, End, Style, Text\\nDialogue: 0,0:00:01.00,0:00:02.00,Default,第一课\\n' > " +
      subtitles.string() +
      " && ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=" + size + ":r=25:d=5 -f lavfi -i "
      "sine=frequency=440:sample_rate=44100:duration=5 -i " + subtitles.string() +
      " -map 0 -map 1 -map 2 -c:v libx264 -g 50 -pix_fmt yuv420p -c:a aac -c:s ass " + clip.string();
  if (std::system(command.c_str()) != 0) std::abort();
  return clip.string();
}

// What a bare program does for the first picture: open, probe, open the video decoder, read
// and decode until a picture comes out, convert it to BGRA.
bool bareFirstFrame(const std::string& path) {
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return false;
  bool ok = false;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  const AVCodec* decoder = nullptr;
  int index = -1;
  if (avformat_find_stream_info(format, nullptr) >= 0 &&
      (index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0)) >= 0 &&
      (codec = avcodec_alloc_context3(decoder)) &&
      avcodec_parameters_to_context(codec, format->streams[index]->codecpar) >= 0 &&
      avcodec_open2(codec, decoder, nullptr) >= 0) {
    while (!ok && av_read_frame(format, packet) >= 0) {
      if (packet->stream_index == index && avcodec_send_packet(codec, packet) >= 0 &&
          avcodec_receive_frame(codec, frame) == 0) {
        SwsContext* scaler = sws_getContext(frame->width, frame->height,
                                            static_cast<AVPixelFormat>(frame->format), frame->width,
                                            frame->height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr,
                                            nullptr, nullptr);
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(frame->width) * frame->height * 4);
        std::uint8_t* planes[4] = {pixels.data(), nullptr, nullptr, nullptr};
        int strides[4] = {frame->width * 4, 0, 0, 0};
        sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
        sws_freeContext(scaler);
        benchmark::DoNotOptimize(pixels.data());
        ok = true;
      }
      av_packet_unref(packet);
    }
  }
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&codec);
  avformat_close_input(&format);
  return ok;
}

void BM_FirstVideoFrame(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  fnd::Settings settings;
  settings.allowLocalVideoFiles = true;
  fnd::Settings::override(settings);
  const auto folder =
      std::filesystem::temp_directory_path() / ("quillor-video-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string clip = videoBenchClip(folder, static_cast<int>(state.range(0)));
  std::vector<double> appMs;
  std::vector<double> bareMs;
  for (auto _ : state) {
    const auto appStart = Steady::now();
    {
      videoplayer::FFmpegVideoPlayer player;
      auto view = std::static_pointer_cast<ui::ImageView>(player.view());
      player.setContentString("file:" + clip);
      player.setShouldAutoplay(true);
      player.prepareToPlay();
      if (!fnd::RunLoop::main().runUntil([&] { return view->image() != nullptr; }, fnd::Seconds(20))) {
        state.SkipWithError("no frame");
        break;
      }
      appMs.push_back(millisecondsSince(appStart));
    }
    const auto bareStart = Steady::now();
    if (!bareFirstFrame(clip)) {
      state.SkipWithError("bare decode failed");
      break;
    }
    bareMs.push_back(millisecondsSince(bareStart));
  }
  // Medians: on a shared machine a few starts wait for a core far longer than the rest.
  auto median = [](std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
  };
  const double app = median(appMs);
  const double bare = median(bareMs);
  state.counters["app_ms"] = app;
  state.counters["bare_ms"] = bare;
  state.counters["ratio"] = bare > 0 ? app / bare : 0;
  std::filesystem::remove_all(folder);
}
// Arg: the pictures' height (640x360 and 1280x720).
BENCHMARK(BM_FirstVideoFrame)->Arg(360)->Arg(720)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
