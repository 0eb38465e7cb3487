#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace net {
class Transport;
}  // namespace net

namespace upload {

// The cloud storage's upload client: each added file (bytes and object key) goes to the
// storage's upload endpoint as its own multipart POST of "token", "key" and "file", all at
// once. A file succeeds when the storage answers 2xx with a JSON object naming the same
// key; anything else fails it. Callbacks run on the main queue, one per file, never for a
// file cancelled before its answer. Main thread only.
class UploadClient : public std::enable_shared_from_this<UploadClient> {
 public:
  using Success = std::function<void(std::size_t index, const std::string& key)>;
  // `status` is the storage's HTTP status, 0 when no answer came; a 401 refuses the token.
  using Failure = std::function<void(std::size_t index, long status)>;

  // Files go to `endpoint`, the storage's upload address. `transport` null: the process's
  // network transport.
  static std::shared_ptr<UploadClient> create(std::string endpoint,
                                              std::shared_ptr<net::Transport> transport = nullptr);
  ~UploadClient();

  void addFile(std::string data, std::string key);
  void setSuccessHandler(Success success) { success_ = std::move(success); }
  void setFailureHandler(Failure failure) { failure_ = std::move(failure); }
  // Sends every file added so far, with `accessToken` as the storage token. Once only.
  void start(const std::string& accessToken);
  // Stops every file still in flight; none of them calls back.
  void cancelAll();

 private:
  struct File;
  UploadClient(std::string endpoint, std::shared_ptr<net::Transport> transport);
  // Main queue: the answer of file `index`.
  void finish(std::size_t index, bool succeeded, long status);

  std::shared_ptr<net::Transport> transport_;
  std::string endpoint_;
  std::vector<std::shared_ptr<File>> files_;
  Success success_;
  Failure failure_;
  bool started_ = false;
};

// The multipart body of one upload (exposed for the storage's side and tests).
std::string multipartBody(const std::string& boundary, const std::string& token,
                          const std::string& key, const std::string& data);

}  // namespace upload
