#pragma once
#include <atomic>
#include <chrono>
#include <optional>
#include <string>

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

  // `abort` is read by the interrupt callback; it must outlive this input.
  MediaInput(const std::atomic<bool>& abort, bool allowLocalFiles);
  ~MediaInput();
  MediaInput(const MediaInput&) = delete;
  MediaInput& operator=(const MediaInput&) = delete;

  // Opens and probes the input; 0, or one of the player's error codes. A refused content
  // string is 513. The deadline covers the open and the probe.
  int open(const std::string& content, double deadlineSeconds);
  AVFormatContext* context() const { return context_; }
  bool isNetwork() const { return network_; }
  // Gives each blocking call after this one `seconds` before it is interrupted.
  void armDeadline(double seconds);
  bool deadlinePassed() const;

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
  bool network_ = false;
  AVFormatContext* context_ = nullptr;
  std::atomic<std::chrono::steady_clock::rep> deadline_{0};
};

}  // namespace videoplayer
