#include "videoplayer/MediaInput.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
}

#include "videoplayer/VideoPlayer.h"

namespace videoplayer {
namespace {

using Steady = std::chrono::steady_clock;

// Microseconds a network read may stall before it fails as a time-out.
constexpr const char* kReadTimeoutMicroseconds = "10000000";

// What a decoder is told to refuse for a limit of `pixels`: decoders count their buffers
// with the padding around the picture (a 320 × 240 picture takes 448 × 280), so this only
// keeps lying headers from costing gigabytes; the limit itself holds on the stream's size
// and on each picture (frameFits).
std::int64_t maxPixelsOption(std::uint64_t pixels) {
  constexpr std::uint64_t kPaddingAllowance = std::uint64_t{1} << 20;
  const std::uint64_t max = INT64_MAX;
  return static_cast<std::int64_t>(pixels >= (max - kPaddingAllowance) / 2 ? max : pixels * 2 + kPaddingAllowance);
}

std::mutex& authorityMutex() {
  static std::mutex mutex;
  return mutex;
}
std::string& authorityFile() {
  static std::string path = "/etc/ssl/certs/ca-certificates.crt";
  return path;
}

std::string lowerScheme(const std::string& content) {
  auto colon = content.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  std::string scheme = content.substr(0, colon);
  if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return {};
  for (char& c : scheme) {
    auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
    c = static_cast<char>(std::tolower(u));
  }
  return scheme;
}

// Adds the player's rules to the options of one open (the first, or a nested one of a
// playlist, which FFmpeg would otherwise open with none of them).
void addSafetyOptions(AVDictionary** options, const std::string& whitelist) {
  av_dict_set(options, "protocol_whitelist", whitelist.c_str(), 0);
  av_dict_set(options, "tls_verify", "1", 0);
  {
    std::lock_guard lock(authorityMutex());
    av_dict_set(options, "ca_file", authorityFile().c_str(), 0);
  }
  av_dict_set(options, "rw_timeout", kReadTimeoutMicroseconds, 0);
  av_dict_set(options, "reconnect", "0", 0);
}

}  // namespace

std::optional<MediaInput::Kind> MediaInput::classify(const std::string& content,
                                                     bool allowLocalFiles) {
  bool printable = std::all_of(content.begin(), content.end(),
                               [](char c) { return static_cast<unsigned char>(c) > ' '; });
  if (content.empty() || !printable) return std::nullopt;
  std::string scheme = lowerScheme(content);
  if ((scheme == "http" || scheme == "https") &&
      content.compare(scheme.size(), 3, "://") == 0 && content.size() > scheme.size() + 3) {
    return Kind{true};
  }
  if (scheme == "file" && allowLocalFiles && content.size() > 5) return Kind{false};
  return std::nullopt;
}

MediaInput::MediaInput(const std::atomic<bool>& abort, bool allowLocalFiles, std::uint64_t maxFramePixels)
    : abort_(abort), allowLocalFiles_(allowLocalFiles), maxFramePixels_(maxFramePixels) {}

MediaInput::~MediaInput() {
  if (context_) avformat_close_input(&context_);
}

void MediaInput::setCertificateAuthorityFile(const std::string& path) {
  std::lock_guard lock(authorityMutex());
  authorityFile() = path;
}

std::string MediaInput::whitelist() const {
  return allowLocalFiles_ && !network_ ? "file" : "http,https,tls,tcp,crypto";
}

void MediaInput::armDeadline(double seconds) {
  auto until = Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                   std::chrono::duration<double>(seconds));
  deadline_.store(until.time_since_epoch().count());
}

bool MediaInput::deadlinePassed() const {
  return Steady::now().time_since_epoch().count() > deadline_.load();
}

int MediaInput::interrupted(void* self) {
  auto* input = static_cast<MediaInput*>(self);
  return input->abort_.load() || input->deadlinePassed() ? 1 : 0;
}

int MediaInput::openNested(AVFormatContext* s, AVIOContext** pb, const char* url, int flags,
                           AVDictionary** options) {
  auto* input = static_cast<MediaInput*>(s->opaque);
  AVDictionary* merged = nullptr;
  if (options) av_dict_copy(&merged, *options, 0);
  addSafetyOptions(&merged, input->whitelist());
  int result = avio_open2(pb, url, flags, &s->interrupt_callback, &merged);
  av_dict_free(&merged);
  return result;
}

int MediaInput::open(const std::string& content, double deadlineSeconds) {
  auto kind = classify(content, allowLocalFiles_);
  if (!kind) return kErrorBadContent;
  network_ = kind->network;

  context_ = avformat_alloc_context();
  if (!context_) return kErrorOther;
  context_->interrupt_callback = {&MediaInput::interrupted, this};
  context_->opaque = this;
  context_->io_open = &MediaInput::openNested;
  std::string list = whitelist();
  context_->protocol_whitelist = av_strdup(list.c_str());

  armDeadline(deadlineSeconds);
  AVDictionary* options = nullptr;
  int result = avformat_open_input(&context_, content.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (result < 0) return errorCodeFor(result);  // avformat_open_input freed the context
  // The probe decodes a picture of each stream with decoders of its own: they refuse the
  // sizes above the limit as the player's do.
  std::vector<AVDictionary*> probeOptions(context_->nb_streams, nullptr);
  for (auto& each : probeOptions) av_dict_set_int(&each, "max_pixels", maxPixelsOption(maxFramePixels_), 0);
  result = avformat_find_stream_info(context_, probeOptions.data());
  for (auto& each : probeOptions) av_dict_free(&each);
  if (result < 0) return errorCodeFor(result);
  int video = av_find_best_stream(context_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (video >= 0) {
    const AVCodecParameters* picture = context_->streams[video]->codecpar;
    if (!frameFits(picture->width, picture->height)) return kErrorNoDecoder;
  }
  return 0;
}

void MediaInput::applyFrameLimit(AVCodecContext* decoder) const { decoder->max_pixels = maxPixelsOption(maxFramePixels_); }

bool MediaInput::frameFits(int width, int height) const {
  return width >= 0 && height >= 0 &&
         static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= maxFramePixels_;
}

int MediaInput::errorCodeFor(int averror) const {
  switch (averror) {
    case AVERROR_HTTP_BAD_REQUEST:
    case AVERROR_HTTP_UNAUTHORIZED:
    case AVERROR_HTTP_FORBIDDEN:
    case AVERROR_HTTP_NOT_FOUND:
    case AVERROR_HTTP_OTHER_4XX:
    case AVERROR_INVALIDDATA:
    case AVERROR_PROTOCOL_NOT_FOUND:
    case AVERROR_DEMUXER_NOT_FOUND:
    case AVERROR(ENOENT):
    case AVERROR(EACCES):
    case AVERROR(EISDIR):
      return kErrorCannotOpen;
    case AVERROR_DECODER_NOT_FOUND:
      return kErrorNoDecoder;
    default:
      break;
  }
  // Refused, reset, timed out (our deadline too), TLS, 5xx, and every other read failure of
  // a network input are its transport's.
  return network_ ? kErrorNetwork : kErrorOther;
}

}  // namespace videoplayer
