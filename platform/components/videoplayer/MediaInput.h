#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

struct AVCodecContext;
struct AVDictionary;
struct AVFormatContext;
struct AVIOContext;

namespace videoplayer {

// One opened input with the player's safety rules: only http and https (and "file:" when
// the settings allow local files), for every nested open of a playlist too; TLS verified
// against the system's CA file; a read time-out, and an interrupt deadline so a silent
// server cannot hang an open or a read, and an abort flag so stop never waits for one.
class MediaInput {
 public:
  // How a content string may be opened; nullopt when it must be refused (error 513) —
  // decided from the string alone, before anything touches the file system or network.
  struct Kind {
    bool network;
  };
  static std::optional<Kind> classify(const std::string& content, bool allowLocalFiles);

  // `abort` is read by the interrupt callback; it must outlive this input. Pictures of more
  // than `maxFramePixels` are refused: by open() when the stream says so, and by frameFits()
  // for each decoded one; decoders (the probe's too) refuse those far larger unallocated.
  MediaInput(const std::atomic<bool>& abort, bool allowLocalFiles, std::uint64_t maxFramePixels);
  ~MediaInput();
  MediaInput(const MediaInput&) = delete;
  MediaInput& operator=(const MediaInput&) = delete;

  // Opens and probes the input; 0, or one of the player's error codes. A refused content
  // string is 513; a video stream whose pictures are above the limit, 303 (no decoder),
  // since playing it could take gigabytes. The deadline covers the open and the probe.
  int open(const std::string& content, double deadlineSeconds);
  AVFormatContext* context() const { return context_; }
  bool isNetwork() const { return network_; }
  // Gives each blocking call after this one `seconds` before it is interrupted.
  void armDeadline(double seconds);
  bool deadlinePassed() const;

  // Makes a decoder of this input refuse pictures far above the limit before allocating
  // them, as it refuses damaged ones: a stream may change its size after the header.
  void applyFrameLimit(AVCodecContext* decoder) const;
  bool frameFits(int width, int height) const;

  // The player's error code for an FFmpeg error of this input (opening or reading).
  int errorCodeFor(int averror) const;

  // The CA file that verifies TLS; tests point it at their own CA. Process-wide.
  static void setCertificateAuthorityFile(const std::string& path);

 private:
  static int interrupted(void* self);
  static int openNested(AVFormatContext* s, AVIOContext** pb, const char* url, int flags,
                        AVDictionary** options);
  std::string whitelist() const;

  const std::atomic<bool>& abort_;
  bool allowLocalFiles_;
  std::uint64_t maxFramePixels_;
  bool network_ = false;
  AVFormatContext* context_ = nullptr;
  std::atomic<std::chrono::steady_clock::rep> deadline_{0};
};

}  // namespace videoplayer
