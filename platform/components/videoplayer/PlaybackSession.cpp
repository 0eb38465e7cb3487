/*
 * Runs one playback on its own threads. The reader opens the input, chooses streams, decodes the
 * first picture itself, then feeds the packet queues. The preparer makes the subtitle renderer
 * once the first picture is out, waits for the sound device, starts the audio decoder and attaches
 * to the device. The video and audio decoders turn packets into queued frames and sound chunks.
 * The presenter shows frames by the clock, completes seeks and reports position and completion.
 * Each seek bumps the queue serials, and every stage drops work whose serial is stale.
 */
#include "videoplayer/PlaybackSession.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <mutex>
#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "gfx/Image.h"
#include "gfx/PixelBuffer.h"
#include "videoplayer/AudioOutput.h"
#include "videoplayer/MediaInput.h"
#include "videoplayer/SubtitleRenderer.h"
#include "videoplayer/VideoPlayer.h"

namespace videoplayer {
namespace {

using Steady = std::chrono::steady_clock;

// How long an open, a probe, a seek or a read may block before it counts as a time-out.
constexpr double kBlockingDeadlineSeconds = 15;
// Decoded sound kept ahead of the device.
constexpr double kAudioAheadSeconds = 0.5;
// Decoded pictures queued ahead of the presenter: the video decoder waits while four are queued.
constexpr std::size_t kFramesAhead = 4;
// The presenter wakes at least this often, even with no frame change.
constexpr auto kPresenterTick = std::chrono::milliseconds(5);
// Seconds between position events while playing.
constexpr double kPositionInterval = 0.5;
// Output is stereo signed 16-bit, so one second at 44100 Hz is 44100 × 2 × 2 = 176400 bytes.
constexpr int kOutputChannels = 2;

// Stream ticks to seconds: 90000 ticks in a 1/90000 base is 1.0. A missing timestamp gives NAN.
double seconds(std::int64_t value, AVRational base) {
  return value == AV_NOPTS_VALUE ? NAN : static_cast<double>(value) * av_q2d(base);
}

// Safe on null, and leaves the pointer null.
void freeCodec(AVCodecContext*& codec) {
  if (codec) avcodec_free_context(&codec);
}

// Hands the decoder the next packet of the current serial (null: the end, to drain it),
// flushing the decoder first when a seek began a new serial. False once the queue aborted.
bool feedDecoder(PacketQueue& queue, AVCodecContext* codec, int& decoderSerial, int& serial,
                 bool& draining) {
  // Packets popped with an older serial than the queue's current one belong to a seek that has
  // since been flushed: they are freed, and the loop pops again.
  AVPacket* packet = nullptr;
  for (;;) {
    if (!queue.pop(packet, serial)) return false;
    // The first packet of a new serial resets the decoder, so frames buffered from before the seek
    // are discarded.
    if (serial != decoderSerial) {
      avcodec_flush_buffers(codec);
      decoderSerial = serial;
    }
    if (serial == queue.serial()) break;
    av_packet_free(&packet);
  }
  // A null packet is the end marker: sending null puts the decoder into draining.
  draining = packet == nullptr;
  avcodec_send_packet(codec, packet);
  av_packet_free(&packet);
  return true;
}

}  // namespace

// The demuxing and decoding state that the session's threads share.
struct PlaybackSession::Media {
  std::unique_ptr<MediaInput> input;
  int videoIndex = -1;
  int audioIndex = -1;
  AVRational videoTimeBase{1, 1};
  AVRational audioTimeBase{1, 1};
  AVRational frameRate{25, 1};
  double startTime = 0;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  // The video's decoding state, used by the reader up to the first picture, then by the
  // video decoder.
  AVFrame* picture = nullptr;
  SwsContext* scaler = nullptr;
  // True until receivePictures has produced the session's first picture.
  bool firstPicture = true;
  // Text subtitles, decoded by the reader as they arrive and drawn by the video decoder.
  // The renderer's font set-up takes milliseconds of every core it can get: it is made by the
  // preparer once the first picture is out, so it never slows that picture down. Its result
  // may be null (libass cannot start, or the session ended first): the subtitles are then
  // left out.
  int subtitleIndex = -1;
  AVRational subtitleTimeBase{1, 1};
  AVCodecContext* subtitle = nullptr;
  std::vector<std::uint8_t> subtitleHeader;
  std::promise<std::unique_ptr<SubtitleRenderer>> subtitlesMade;
  std::shared_future<std::unique_ptr<SubtitleRenderer>> subtitles;
  // Set by the preparer before the sound is decoded.
  std::shared_future<AudioOutput*> output;
  int outputRate = 0;
  double duration = 0;

  // Waits for the renderer's set-up.
  SubtitleRenderer* subtitleRenderer() const { return subtitles.valid() ? subtitles.get().get() : nullptr; }
  // The renderer if it is already set up.
  SubtitleRenderer* readySubtitleRenderer() const {
    // A zero wait only polls; it never blocks.
    bool ready = subtitles.valid() && subtitles.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    return ready ? subtitles.get().get() : nullptr;
  }

  // Each codec is freed only if it was opened.
  ~Media() {
    sws_freeContext(scaler);
    av_frame_free(&picture);
    freeCodec(video);
    freeCodec(audio);
    freeCodec(subtitle);
  }
};

PlaybackSession::PlaybackSession(std::string content, bool allowLocalFiles, std::uint64_t maxFramePixels,
                                 bool startPlaying, Events events)
    : content_(std::move(content)),
      allowLocalFiles_(allowLocalFiles),
      maxFramePixels_(maxFramePixels),
      startPlaying_(startPlaying),
      events_(std::move(events)),
      media_(std::make_unique<Media>()) {
  // Only the reader is started here; it starts the other threads itself.
  reader_ = std::thread([this] { readLoop(); });
}

PlaybackSession::~PlaybackSession() {
  // abort_ is set first so every loop sees it. Each condition variable is then notified under its
  // own mutex, so a waiter that is between its check and its wait still wakes.
  abort_ = true;
  videoPackets_.abort();
  audioPackets_.abort();
  {
    std::lock_guard lock(stateMutex_);
    readerWake_.notify_all();
    preparerWake_.notify_all();
  }
  {
    std::lock_guard lock(framesMutex_);
    framesChanged_.notify_all();
  }
  {
    std::lock_guard lock(audioMutex_);
    audioChanged_.notify_all();
  }
  // The reader starts the preparer, so it is joined first.
  if (reader_.joinable()) reader_.join();
  // Before the decoders: the preparer may start the sound's.
  if (preparer_.joinable()) preparer_.join();
  // The device is the process's: it stops calling this session before anything goes.
  if (AudioOutput* output = attachedOutput_.load()) output->detach(this);
  // Joined last: fillAudio no longer runs once the device is detached.
  for (auto* thread : {&videoDecoder_, &audioDecoder_, &presenter_}) {
    if (thread->joinable()) thread->join();
  }
}

// The audio flag makes fillAudio give silence while paused.
void PlaybackSession::setPaused(bool paused) {
  clock_.setPaused(paused);
  std::lock_guard lock(audioMutex_);
  audioPaused_ = paused;
}

// Requests are counted. The reader marks them read, and the presenter marks them done. Several
// seeks made before the reader acts collapse into one at the latest target, and the presenter
// reports them all at once.
void PlaybackSession::seek(double target) {
  std::lock_guard lock(stateMutex_);
  seekTarget_ = target;
  ++seekRequests_;
  readerWake_.notify_all();
}

// While a seek is pending, the target is reported, so the position does not jump back to the old
// time.
double PlaybackSession::position() const {
  {
    std::lock_guard lock(stateMutex_);
    if (seekRequestsDone_ != seekRequests_) return seekTarget_;
  }
  return std::max(0.0, clock_.now());
}

// Only frames of the latest seek's serial are trimmed. At 25 fps and a target of 10, the floor is
// 10 − 0.02 = 9.98. Rates below 1 fps count as 1.
double PlaybackSession::dropBefore(int serial) const {
  std::lock_guard lock(stateMutex_);
  if (serial != seekSerial_) return -INFINITY;
  // Half a frame of slack, so the frame at the target itself is kept.
  return seekTarget_ - 0.5 / std::max(1.0, av_q2d(media_->frameRate));
}

// finished_ is exchanged here and at completion, so at most one of failed or completed is
// reported. An aborted session reports neither.
void PlaybackSession::fail(int code) {
  if (abort_ || finished_.exchange(true)) return;
  // What sound is still queued stops with the failure.
  if (AudioOutput* output = attachedOutput_.load()) output->detach(this);
  events_.failed(code);
}

// Chooses the best video and audio streams and skips attached pictures. Text subtitles are taken
// only when there is video. At least one of video or audio must open.
bool PlaybackSession::openStreams() {
  AVFormatContext* context = media_->input->context();
  const AVCodec* videoCodec = nullptr;
  const AVCodec* audioCodec = nullptr;
  int video = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, &videoCodec, 0);
  int audio = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, &audioCodec, 0);
  auto open = [&](int index, const AVCodec* codec, AVCodecContext*& out) {
    if (index < 0 || !codec) return false;
    AVStream* stream = context->streams[index];
    if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) return false;
    out = avcodec_alloc_context3(codec);
    // The limit is applied to each codec context before it is opened.
    if (out) media_->input->applyFrameLimit(out);
    if (!out || avcodec_parameters_to_context(out, stream->codecpar) < 0 ||
        avcodec_open2(out, codec, nullptr) < 0) {
      freeCodec(out);
      return false;
    }
    return true;
  };
  if (open(video, videoCodec, media_->video) && (media_->picture = av_frame_alloc())) {
    media_->videoIndex = video;
    media_->videoTimeBase = context->streams[video]->time_base;
    AVRational rate = av_guess_frame_rate(context, context->streams[video], nullptr);
    if (rate.num > 0 && rate.den > 0) media_->frameRate = rate;
  }
  if (open(audio, audioCodec, media_->audio)) {
    media_->audioIndex = audio;
    media_->audioTimeBase = context->streams[audio]->time_base;
  }
  const AVCodec* subtitleCodec = nullptr;
  // Subtitles are searched relative to the chosen video stream.
  int subtitle = media_->videoIndex < 0 ? -1
                 : av_find_best_stream(context, AVMEDIA_TYPE_SUBTITLE, -1, media_->videoIndex,
                                       &subtitleCodec, 0);
  const AVCodecDescriptor* descriptor = subtitleCodec ? avcodec_descriptor_get(subtitleCodec->id) : nullptr;
  if (descriptor && (descriptor->props & AV_CODEC_PROP_TEXT_SUB) &&
      open(subtitle, subtitleCodec, media_->subtitle)) {
    media_->subtitleHeader.assign(media_->subtitle->subtitle_header,
                                  media_->subtitle->subtitle_header + media_->subtitle->subtitle_header_size);
    // Shared because the reader and the video decoder both read it. Its validity is what tells
    // prepare that subtitles exist.
    media_->subtitles = media_->subtitlesMade.get_future().share();
    media_->subtitleIndex = subtitle;
    media_->subtitleTimeBase = context->streams[subtitle]->time_base;
  }
  if (context->start_time != AV_NOPTS_VALUE) {
    // Container start in microseconds: 1,500,000 gives 1.5 s, which is subtracted from every
    // timestamp so that playback begins at 0.
    media_->startTime = static_cast<double>(context->start_time) / AV_TIME_BASE;
  }
  return media_->videoIndex >= 0 || media_->audioIndex >= 0;
}

void PlaybackSession::readLoop() {
  // The abort flag is passed by reference to the input.
  media_->input = std::make_unique<MediaInput>(abort_, allowLocalFiles_, maxFramePixels_);
  MediaInput& input = *media_->input;
  int code = input.open(content_, kBlockingDeadlineSeconds);
  // fail returns nothing: the reader thread simply ends.
  if (code != 0) return fail(code);
  if (!openStreams()) return fail(kErrorNoDecoder);
  AVFormatContext* context = input.context();
  // 0 when the container gives no duration.
  media_->duration = context->duration > 0 ? static_cast<double>(context->duration) / AV_TIME_BASE : 0;

  // The first picture is decoded and shown while the sound device and the subtitle renderer
  // get ready beside it; the session is prepared when all three are.
  if (media_->audioIndex >= 0) media_->output = AudioOutput::shared();
  presenter_ = std::thread([this] { presentLoop(); });
  preparer_ = std::thread([this] { prepare(); });
  if (media_->videoIndex >= 0) {
    // Up to the first picture the reader decodes itself: no hand-over to another thread
    // stands between the file and the screen.
    std::vector<AVPacket*> subtitlePackets;
    // Subtitle packets are held back here. addSubtitles waits for the renderer, and the preparer
    // makes that only after the first picture, so waiting now would never end.
    decodeFirstPicture(subtitlePackets);
    // The decoder starts at the serial the reader decoded with, so it is not flushed for no
    // reason. A seek in between gives a new serial and a flush.
    videoDecoder_ = std::thread([this, serial = videoPackets_.serial()] { videoLoop(serial); });
    for (AVPacket* packet : subtitlePackets) {
      addSubtitles(packet);
      av_packet_free(&packet);
    }
  }

  // After the end of input, the reader only polls every 50 ms for a seek.
  bool atEnd = false;
  while (!abort_ && !finished_) {
    double target = 0;
    bool seekNow = false;
    {
      std::unique_lock lock(stateMutex_);
      if (seekRequestsRead_ != seekRequests_) {
        seekNow = true;
        target = seekTarget_;
        seekRequestsRead_ = seekRequests_;
      } else if (atEnd) {
        readerWake_.wait_for(lock, std::chrono::milliseconds(50));
        continue;
      }
    }
    if (seekNow) {
      // Media seconds plus the container start, in microseconds. A target of 10 with a start of
      // 1.5 gives 11,500,000.
      auto timestamp = static_cast<std::int64_t>((target + media_->startTime) * AV_TIME_BASE);
      input.armDeadline(kBlockingDeadlineSeconds);
      // Backwards to the key frame at or before the target; the decoders drop the rest.
      avformat_seek_file(context, -1, INT64_MIN, timestamp, timestamp, 0);
      // Both queues are always flushed together, so their serials stay equal. The presenter and
      // the audio side rely on this.
      videoPackets_.flush();
      audioPackets_.flush();
      {
        std::lock_guard lock(stateMutex_);
        seekSerial_ = videoPackets_.serial();
        // The end time restarts at the target and grows as frames and sound of the new serial
        // arrive.
        endPts_ = target;
      }
      atEnd = false;
      continue;
    }
    // Polls instead of blocking in push, so a seek is still noticed while the queues are full.
    if (videoPackets_.isFull() || audioPackets_.isFull()) {
      std::unique_lock lock(stateMutex_);
      readerWake_.wait_for(lock, std::chrono::milliseconds(10));
      continue;
    }
    AVPacket* packet = av_packet_alloc();
    input.armDeadline(kBlockingDeadlineSeconds);
    int result = av_read_frame(context, packet);
    if (result < 0) {
      av_packet_free(&packet);
      if (abort_) return;
      int ioError = context->pb ? context->pb->error : 0;
      // A real I/O error fails the session even if the read reported the end.
      if (ioError < 0 && ioError != AVERROR_EOF) return fail(input.errorCodeFor(ioError));
      if (result != AVERROR_EOF && !(context->pb && avio_feof(context->pb))) {
        return fail(input.errorCodeFor(result));
      }
      // The end markers tell the decoders to drain. The queues were not full a moment ago, so
      // these pushes do not wait long.
      if (media_->videoIndex >= 0) videoPackets_.push(nullptr);
      if (media_->audioIndex >= 0) audioPackets_.push(nullptr);
      std::lock_guard lock(stateMutex_);
      // Marks which serial reached the end of input. A later seek leaves it stale.
      inputEndSerial_ = videoPackets_.serial();
      atEnd = true;
      continue;
    }
    if (packet->stream_index == media_->videoIndex) {
      videoPackets_.push(packet);
    } else if (packet->stream_index == media_->audioIndex) {
      audioPackets_.push(packet);
    } else if (packet->stream_index == media_->subtitleIndex) {
      addSubtitles(packet);
      av_packet_free(&packet);
    } else {
      av_packet_free(&packet);
    }
  }
}

// Runs beside the first picture. It makes the subtitle renderer only after that picture, or at
// once when there is no video. It then waits for the sound device before the sound is decoded.
void PlaybackSession::prepare() {
  if (media_->subtitles.valid()) {
    {
      std::unique_lock lock(stateMutex_);
      preparerWake_.wait(lock, [&] { return abort_ || firstPictureOut_ || media_->videoIndex < 0; });
    }
    // Also when aborted: the reader may be waiting for the renderer.
    media_->subtitlesMade.set_value(
        abort_ ? nullptr
               : SubtitleRenderer::make(media_->subtitleHeader.data(),
                                        static_cast<int>(media_->subtitleHeader.size())));
  }
  // Blocks until the device is ready. Without audio it uses 44100 Hz and no device.
  AudioOutput* output = media_->output.valid() ? media_->output.get() : nullptr;
  media_->outputRate = output ? output->sampleRate() : 44100;
  // 44100 Hz gives 176400 bytes per second.
  audioBytesPerSecond_ = media_->outputRate * kOutputChannels * 2.0;
  if (abort_) return;
  // The audio decoder needs outputRate and audioBytesPerSecond_, so it starts only now.
  if (media_->audioIndex >= 0) audioDecoder_ = std::thread([this] { audioLoop(); });
  clock_.set(0);
  setPaused(!startPlaying_);
  if (output && !finished_) {
    // Not attached if the session already failed, so a failed session is never called back.
    attachedOutput_ = output;
    output->attach(this, &PlaybackSession::fillAudio);
  }
  // The presenter does nothing until this is set.
  prepared_ = true;
  if (abort_ || finished_) return;
  events_.prepared(media_->duration);
}

// Decodes one text subtitle packet and hands its ASS events to the renderer. It waits for the
// renderer's set-up and returns quietly when there is none.
void PlaybackSession::addSubtitles(AVPacket* packet) {
  SubtitleRenderer* renderer = media_->subtitleRenderer();
  if (!renderer) return;
  AVSubtitle subtitle{};
  int got = 0;
  if (avcodec_decode_subtitle2(media_->subtitle, &subtitle, &got, packet) < 0 || !got) return;
  // Packet time in playback seconds plus the display offset in ms: a pts of 12.0, a start of 0 and
  // an offset of 500 give 12.5.
  double start = seconds(packet->pts, media_->subtitleTimeBase) - media_->startTime +
                 subtitle.start_display_time / 1000.0;
  // The packet's own duration wins; otherwise the display span is used.
  double length = packet->duration > 0
                      ? seconds(packet->duration, media_->subtitleTimeBase)
                      : (subtitle.end_display_time - subtitle.start_display_time) / 1000.0;
  for (unsigned i = 0; i < subtitle.num_rects; ++i) {
    const AVSubtitleRect* rect = subtitle.rects[i];
    if (rect->type == SUBTITLE_ASS && rect->ass) renderer->addEvent(rect->ass, start, length);
  }
  avsubtitle_free(&subtitle);
}

// Feeds video packets straight to the decoder, bypassing the video queue, until one picture comes
// out. Sound is queued as usual, and subtitles are kept for later.
void PlaybackSession::decodeFirstPicture(std::vector<AVPacket*>& subtitlePackets) {
  AVFormatContext* context = media_->input->context();
  while (!abort_ && !finished_ && media_->firstPicture) {
    AVPacket* packet = av_packet_alloc();
    media_->input->armDeadline(kBlockingDeadlineSeconds);
    if (av_read_frame(context, packet) < 0) {
      // The read loop meets the end or the error again and deals with it.
      av_packet_free(&packet);
      return;
    }
    if (packet->stream_index == media_->videoIndex) {
      avcodec_send_packet(media_->video, packet);
      av_packet_free(&packet);
      receivePictures(videoPackets_.serial());
    } else if (packet->stream_index == media_->audioIndex) {
      audioPackets_.push(packet);
    } else if (packet->stream_index == media_->subtitleIndex) {
      subtitlePackets.push_back(packet);
    } else {
      av_packet_free(&packet);
    }
  }
}

// Drains every ready frame from the decoder. It returns the decoder's last code (EAGAIN, or EOF
// after draining), or 1 after a failure, an abort or a serial change.
int PlaybackSession::receivePictures(int serial) {
  AVCodecContext* codec = media_->video;
  AVFrame* frame = media_->picture;
  // At 25 fps this is 0.04 s.
  const double frameDuration = 1.0 / std::max(1.0, av_q2d(media_->frameRate));
  int result = 0;
  while ((result = avcodec_receive_frame(codec, frame)) == 0) {
    double pts = seconds(frame->best_effort_timestamp, media_->videoTimeBase) - media_->startTime;
    // A frame without a time counts as time 0.
    if (std::isnan(pts)) pts = 0;
    if (pts < dropBefore(serial)) {
      av_frame_unref(frame);
      continue;
    }
    int width = frame->width;
    int height = frame->height;
    // The frame's own size is checked against the input's limit, which may differ from the size
    // the stream announced.
    if (!media_->input->frameFits(width, height)) {
      av_frame_unref(frame);
      fail(kErrorNoDecoder);
      return 1;
    }
    // Pixel format conversion only, at the same size. The cached context is reused while the input
    // stays the same.
    media_->scaler = sws_getCachedContext(media_->scaler, width, height,
                                          static_cast<AVPixelFormat>(frame->format), width, height,
                                          AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!media_->scaler) {
      av_frame_unref(frame);
      fail(kErrorNoDecoder);
      return 1;
    }
    // BGRA bytes are 0xAARRGGBB words on this little-endian target: the image's own layout.
    auto pixels = gfx::PixelBuffer::allocate(static_cast<std::size_t>(width) * height);
    // A smaller buffer means the allocation failed.
    if (pixels.size() != static_cast<std::size_t>(width) * height) {
      av_frame_unref(frame);
      fail(kErrorOther);
      return 1;
    }
    std::uint8_t* planes[4] = {reinterpret_cast<std::uint8_t*>(pixels.data()), nullptr, nullptr,
                               nullptr};
    // One packed plane: 320 pixels wide gives 1280 bytes per row.
    int strides[4] = {width * 4, 0, 0, 0};
    sws_scale(media_->scaler, frame->data, frame->linesize, 0, height, planes, strides);
    av_frame_unref(frame);
    // The first picture does not wait for the renderer (the reader, which gives it its
    // lines, does); every later one does.
    const bool first = std::exchange(media_->firstPicture, false);
    SubtitleRenderer* renderer = first ? media_->readySubtitleRenderer() : media_->subtitleRenderer();
    if (renderer) renderer->drawOnto(pixels.data(), width, height, pts);
    VideoFrame item{gfx::Image::fromPixels(width, height, 1, std::move(pixels)), pts,
                    frameDuration, serial};
    if (first) {
      // The session's first picture is shown as soon as it is decoded, whatever its time,
      // while the sound device and the subtitles get ready; a seek shows its own instead.
      bool show = false;
      {
        std::lock_guard state(stateMutex_);
        // Shown directly only if no seek was ever asked for. Otherwise the frame joins the queue,
        // and the presenter completes the seek with it.
        show = seekRequests_ == 0;
        if (show) endPts_ = std::max(endPts_, pts + frameDuration);
      }
      if (show) events_.frame(std::move(item.image));
      // Lets the preparer go on to the subtitles and the sound.
      pictureOut();
      if (show) continue;
    }
    std::unique_lock lock(framesMutex_);
    // Waits for room. A seek also ends the wait, since this frame is then stale.
    framesChanged_.wait(lock, [&] {
      return abort_ || finished_ || frames_.size() < kFramesAhead ||
             serial != videoPackets_.serial();
    });
    // finished_ alone still queues the frame; abort_ or a new serial drops it.
    if (abort_ || serial != videoPackets_.serial()) return 1;
    frames_.push_back(std::move(item));
  }
  return result;
}

// Decodes video packets until the queue aborts or the session stops. It marks the serial whose
// stream drained completely.
void PlaybackSession::videoLoop(int decoderSerial) {
  int serial = 0;
  bool draining = false;
  while (!abort_ && !finished_ &&
         feedDecoder(videoPackets_, media_->video, decoderSerial, serial, draining)) {
    int result = receivePictures(serial);
    // EOF after an end marker means every frame of this serial has been produced.
    if (draining && result == AVERROR_EOF) {
      std::lock_guard lock(stateMutex_);
      videoEndSerial_ = serial;
    }
  }
  pictureOut();  // or none will come
}

void PlaybackSession::pictureOut() {
  std::lock_guard lock(stateMutex_);
  firstPictureOut_ = true;
  preparerWake_.notify_all();
}

// Decodes and resamples sound to stereo 16-bit at the device's rate. It trims sound before a seek
// target and queues the chunks for fillAudio, keeping about half a second ahead.
void PlaybackSession::audioLoop() {
  AVCodecContext* codec = media_->audio;
  AVFrame* frame = av_frame_alloc();
  SwrContext* resampler = nullptr;
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  const int outputRate = media_->outputRate;
  if (swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_S16, outputRate, &codec->ch_layout,
                          codec->sample_fmt, codec->sample_rate, 0, nullptr) < 0 ||
      swr_init(resampler) < 0) {
    swr_free(&resampler);
    av_frame_free(&frame);
    return fail(kErrorNoDecoder);
  }
  // -1, so the first packet always flushes the decoder.
  int decoderSerial = -1;
  int serial = 0;
  bool draining = false;
  while (!abort_ && !finished_ && feedDecoder(audioPackets_, codec, decoderSerial, serial, draining)) {
    int result = 0;
    while ((result = avcodec_receive_frame(codec, frame)) == 0) {
      double pts = seconds(frame->best_effort_timestamp, media_->audioTimeBase) - media_->startTime;
      if (std::isnan(pts)) pts = 0;
      // An upper bound on output samples, including what the resampler still holds.
      int capacity = swr_get_out_samples(resampler, frame->nb_samples);
      std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max(capacity, 0)) *
                                      kOutputChannels * 2);
      std::uint8_t* out = bytes.data();
      int samples = swr_convert(resampler, &out, capacity,
                                const_cast<const std::uint8_t**>(frame->extended_data),
                                frame->nb_samples);
      av_frame_unref(frame);
      // A frame that yields no output samples is skipped.
      if (samples <= 0) continue;
      bytes.resize(static_cast<std::size_t>(samples) * kOutputChannels * 2);
      double length = samples / static_cast<double>(outputRate);
      // Sound before a seek's target is cut off at the sample.
      double floor = dropBefore(serial);
      std::size_t offset = 0;
      if (pts + length <= floor) continue;
      if (pts < floor) {
        // Pts 9.9, floor 9.98, 44100 Hz: 0.08 × 44100 = 3528 samples, or 14112 bytes. Truncating
        // to whole samples keeps the offset on a 4-byte boundary.
        offset = static_cast<std::size_t>((floor - pts) * outputRate) * kOutputChannels * 2;
      }
      {
        std::lock_guard state(stateMutex_);
        // Sound of a stale serial does not move the end time.
        if (serial == audioPackets_.serial()) endPts_ = std::max(endPts_, pts + length);
      }
      std::unique_lock lock(audioMutex_);
      // Waits while half a second or more is queued: 88200 bytes at 44100 Hz.
      audioChanged_.wait(lock, [&] {
        double queued = 0;
        for (const auto& chunk : audio_) queued += (chunk.bytes.size() - chunk.offset);
        return abort_ || finished_ || queued < kAudioAheadSeconds * audioBytesPerSecond_ ||
               serial != audioPackets_.serial();
      });
      if (abort_ || serial != audioPackets_.serial()) break;
      audio_.push_back({std::move(bytes), offset, pts, serial});
    }
    if (draining && result == AVERROR_EOF) {
      std::lock_guard lock(stateMutex_);
      audioEndSerial_ = serial;
    }
  }
  swr_free(&resampler);
  av_frame_free(&frame);
}

// The device callback. It zeroes the buffer first, so a pause or too little sound plays as
// silence. It copies queued chunks of the current serial, drops stale ones, and then sets the
// clock to the time of the first byte handed over.
void PlaybackSession::fillAudio(void* self, std::uint8_t* stream, int length) {
  auto* session = static_cast<PlaybackSession*>(self);
  std::memset(stream, 0, static_cast<std::size_t>(length));
  std::unique_lock lock(session->audioMutex_);
  if (session->audioPaused_) return;
  int serial = session->audioPackets_.serial();
  int written = 0;
  double playing = NAN;
  while (written < length && !session->audio_.empty()) {
    AudioChunk& chunk = session->audio_.front();
    if (chunk.serial != serial) {
      session->audio_.pop_front();
      continue;
    }
    if (std::isnan(playing)) {
      // The chunk's time plus what was already taken: a chunk at 4.0 with 17640 bytes used, at
      // 176400 bytes/s, gives 4.1.
      playing = chunk.pts + static_cast<double>(chunk.offset) / session->audioBytesPerSecond_;
    }
    std::size_t take = std::min(chunk.bytes.size() - chunk.offset,
                                static_cast<std::size_t>(length - written));
    std::memcpy(stream + written, chunk.bytes.data() + chunk.offset, take);
    written += static_cast<int>(take);
    chunk.offset += take;
    if (chunk.offset >= chunk.bytes.size()) session->audio_.pop_front();
  }
  // Wakes the audio decoder, which waits for room.
  session->audioChanged_.notify_all();
  lock.unlock();
  // The sound that starts now is heard over the next buffer: the picture follows it.
  if (!std::isnan(playing)) {
    std::lock_guard state(session->stateMutex_);
    // Left alone during a pending seek, since the presenter sets the clock to the target when the
    // seek completes.
    if (session->seekRequestsDone_ == session->seekRequests_) session->clock_.set(playing);
  }
}

// Wakes every tick or on a frame change. It first completes a pending seek. Otherwise it shows the
// frames that are due by the clock, consumes sound when there is no device, checks for the end and
// reports the position.
void PlaybackSession::presentLoop() {
  const bool hasVideo = media_->videoIndex >= 0;
  const bool hasAudio = media_->audioIndex >= 0;
  auto lastPosition = Steady::now();
  while (!abort_ && !finished_) {
    {
      std::unique_lock lock(framesMutex_);
      framesChanged_.wait_for(lock, kPresenterTick);
    }
    if (abort_ || !prepared_) continue;
    const bool withDevice = attachedOutput_.load() != nullptr;
    const int serial = videoPackets_.serial();

    // A seek completes with the first picture (or sound) at its target, shown even while
    // paused, or with the end of the input when nothing lies past the target.
    int seekRequests = 0;
    int seekSerial = -1;
    double seekTarget = 0;
    {
      std::lock_guard lock(stateMutex_);
      // A seek is considered only after the reader has acted on the latest request and the queue
      // already carries its serial.
      if (seekRequestsDone_ != seekRequests_ && seekRequestsRead_ == seekRequests_ &&
          seekSerial_ == serial) {
        seekRequests = seekRequests_ - seekRequestsDone_;
        seekSerial = seekSerial_;
        seekTarget = seekTarget_;
      }
    }
    std::shared_ptr<gfx::Image> show;
    {
      std::lock_guard lock(framesMutex_);
      while (!frames_.empty() && frames_.front().serial != serial) frames_.pop_front();
      if (seekSerial >= 0) {
        bool ready = false;
        // With video, the first queued frame completes the seek, and dropBefore already cut it to
        // the target. Without video, any chunk of the serial does. The end of the stream for the
        // serial also completes it.
        if (hasVideo && !frames_.empty()) {
          show = frames_.front().image;
          std::lock_guard state(stateMutex_);
          endPts_ = std::max(endPts_, frames_.front().pts + frames_.front().duration);
          frames_.pop_front();
          ready = true;
        } else {
          std::lock_guard state(stateMutex_);
          std::lock_guard audio(audioMutex_);
          bool soundReady = !hasVideo && std::any_of(audio_.begin(), audio_.end(), [&](auto& c) {
            return c.serial == serial;
          });
          bool ended = hasVideo ? videoEndSerial_ == serial
                                : audioEndSerial_ == serial;
          ready = soundReady || ended;
        }
        if (ready) {
          std::lock_guard state(stateMutex_);
          seekRequestsDone_ += seekRequests;
          // Whether the clock is paused stays as it was; only its time moves to the target.
          clock_.set(seekTarget);
        } else {
          // Not ready: no seek event this tick.
          seekRequests = 0;
        }
      } else if (!clock_.isPaused()) {
        double now = clock_.now();
        // Shows the latest frame that is due, skipping those already overtaken.
        while (!frames_.empty() && frames_.front().pts <= now) {
          VideoFrame next = std::move(frames_.front());
          frames_.pop_front();
          {
            std::lock_guard state(stateMutex_);
            endPts_ = std::max(endPts_, next.pts + next.duration);
          }
          // A frame whose successor is already due is late: skip it.
          if (!frames_.empty() && frames_.front().pts <= now) continue;
          show = std::move(next.image);
        }
      }
      framesChanged_.notify_all();
    }
    if (show) events_.frame(std::move(show));
    if (seekRequests > 0) {
      lastPosition = Steady::now();
      events_.seekCompleted(seekRequests);
      continue;
    }
    // No position or end checks while a seek is pending or playback is paused.
    if (seekSerial >= 0 || clock_.isPaused()) {
      lastPosition = Steady::now();
      continue;
    }
    double now = clock_.now();
    if (hasAudio && !withDevice) {
      // No device: the sound is consumed on the steady clock, unheard.
      std::lock_guard lock(audioMutex_);
      // A chunk is dropped once its whole length, counted from its pts, lies before the clock.
      while (!audio_.empty() &&
             (audio_.front().serial != serial ||
              audio_.front().pts + audio_.front().bytes.size() / audioBytesPerSecond_ <= now)) {
        audio_.pop_front();
      }
      audioChanged_.notify_all();
    }
    bool ended = false;
    {
      std::lock_guard lock(stateMutex_);
      std::lock_guard frames(framesMutex_);
      std::lock_guard audio(audioMutex_);
      // The end needs the end of input for the current serial, no unread seek, both decoders
      // drained and their queues empty, and the clock past the last frame or sound.
      ended = inputEndSerial_ == serial && seekRequestsRead_ == seekRequests_ &&
              (!hasVideo || (videoEndSerial_ == serial && frames_.empty())) &&
              (!hasAudio || (audioEndSerial_ == serial && audio_.empty())) && now >= endPts_;
    }
    if (ended) {
      // The exchange with fail lets only one of completed or failed be reported.
      if (!finished_.exchange(true)) {
        if (AudioOutput* output = attachedOutput_.load()) output->detach(this);
        events_.completed();
      }
      break;
    }
    if (std::chrono::duration<double>(Steady::now() - lastPosition).count() >= kPositionInterval) {
      lastPosition = Steady::now();
      events_.position(now);
    }
  }
  std::lock_guard lock(stateMutex_);
  // Wakes the reader from its end-of-input poll, so it sees finished_ and stops.
  readerWake_.notify_all();
}

}  // namespace videoplayer
