#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "videoplayer/PacketQueue.h"
#include "videoplayer/PlaybackClock.h"

namespace gfx {
class Image;
}

namespace videoplayer {

class AudioOutput;

// One opened input played from prepare to its end, failure or stop: a read thread feeds
// packet queues, a decode thread per stream fills a frame queue and an audio queue, the
// audio device (or, without one, the presenter on the steady clock) consumes the sound, and
// the presenter shows each picture when the master clock reaches it. The first picture is
// shown as soon as it is decoded; the session is prepared once the process's sound device and
// the subtitle renderer are ready too.
//
// The events run on the session's threads, never while a lock of the session is held.
// Destroying the session aborts every blocking call and joins the threads; no event runs
// after the destructor returns.
class PlaybackSession {
 public:
  struct Events {
    std::function<void(double duration)> prepared;
    std::function<void(int code)> failed;
    std::function<void()> completed;
    // Once per seek request; `requests` collapsed requests completed together.
    std::function<void(int requests)> seekCompleted;
    std::function<void(double position)> position;
    std::function<void(std::shared_ptr<gfx::Image>)> frame;
  };

  // Pictures of more than `maxFramePixels` fail the session as a stream without a decoder
  // (kErrorNoDecoder) before they are decoded.
  PlaybackSession(std::string content, bool allowLocalFiles, std::uint64_t maxFramePixels, bool startPlaying,
                  Events events);
  ~PlaybackSession();
  PlaybackSession(const PlaybackSession&) = delete;
  PlaybackSession& operator=(const PlaybackSession&) = delete;

  void setPaused(bool paused);
  // `seconds` already clamped to the duration.
  void seek(double seconds);
  // The master clock, or the target of a seek still under way; never below 0.
  double position() const;

 private:
  struct Media;  // FFmpeg contexts, shared by the threads
  struct VideoFrame {
    std::shared_ptr<gfx::Image> image;
    double pts;
    double duration;
    int serial;
  };
  struct AudioChunk {
    std::vector<std::uint8_t> bytes;
    std::size_t offset;
    double pts;
    int serial;
  };

  void readLoop();
  bool openStreams();
  void addSubtitles(AVPacket* packet);
  // `decoderSerial`: the serial of the packets the decoder already had from the reader.
  void videoLoop(int decoderSerial);
  // Reads and decodes until the first picture is out (or the input ends or fails): the sound's
  // packets are queued, the subtitles' kept for when their renderer is made.
  void decodeFirstPicture(std::vector<AVPacket*>& subtitlePackets);
  // Turns what the video decoder has ready into pictures: the session's first goes to the
  // screen at once, the others to the presenter. avcodec_receive_frame()'s last result, or 1
  // when the session ended or a seek moved on.
  int receivePictures(int serial);
  void audioLoop();
  void presentLoop();
  // Waits for the sound device and the subtitle renderer, then starts the sound and tells
  // that the session is prepared.
  void prepare();
  // The first picture has been shown, or none will be.
  void pictureOut();
  static void fillAudio(void* self, std::uint8_t* stream, int length);
  void fail(int code);
  // Frames before the target of the seek of `serial` are thrown away.
  double dropBefore(int serial) const;

  std::string content_;
  bool allowLocalFiles_;
  std::uint64_t maxFramePixels_;
  bool startPlaying_;
  Events events_;
  std::unique_ptr<Media> media_;

  std::atomic<bool> abort_{false};
  std::atomic<bool> finished_{false};
  std::atomic<bool> prepared_{false};
  PacketQueue videoPackets_;
  PacketQueue audioPackets_;
  PlaybackClock clock_;

  // Seeks, end-of-input and the ends of the decoders, by serial.
  mutable std::mutex stateMutex_;
  std::condition_variable readerWake_;
  // The preparer waits for the first picture (or the video's end) before the subtitles.
  std::condition_variable preparerWake_;
  bool firstPictureOut_ = false;
  int seekRequests_ = 0;
  int seekRequestsRead_ = 0;
  int seekRequestsDone_ = 0;
  double seekTarget_ = 0;
  int seekSerial_ = -1;
  int inputEndSerial_ = -1;
  int videoEndSerial_ = -1;
  int audioEndSerial_ = -1;
  double endPts_ = 0;

  mutable std::mutex framesMutex_;
  std::condition_variable framesChanged_;
  std::deque<VideoFrame> frames_;

  mutable std::mutex audioMutex_;
  std::condition_variable audioChanged_;
  std::deque<AudioChunk> audio_;
  double audioBytesPerSecond_ = 0;
  // The process's device while this session feeds it.
  std::atomic<AudioOutput*> attachedOutput_{nullptr};
  bool audioPaused_ = true;

  std::thread reader_;
  std::thread preparer_;
  std::thread videoDecoder_;
  std::thread audioDecoder_;
  std::thread presenter_;
};

}  // namespace videoplayer
