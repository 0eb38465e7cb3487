#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/net/SimRequest.h"
#include "fnd/NotificationCenter.h"

class QLUploadModel;

namespace gfx {
class Image;
}  // namespace gfx

namespace net {
class Transport;
}  // namespace net

namespace upload {
class UploadClient;
}  // namespace upload

// Uploads pictures to the cloud storage and tells the caller each one's public address. The
// storage token of each upload type is kept in a file readable by the user alone and fetched
// from the server only when that one is missing, empty or expired. The token was handed to
// the signed-in parent: a sign-out removes it, and so does the storage refusing it. At
// most one upload runs: a new one, any failed file or the parent's sign-out stops the rest of
// the running one, and files stopped that way report nothing. An upload reports only to the
// sign-in it began under. Main thread only.
class QLUploadService {
 public:
  // Per uploaded picture: its index in the caller's list and its address, or nullopt when it
  // failed. Once (0, nullopt) when no token could be had.
  using Complete = std::function<void(std::size_t index, const std::optional<std::string>& address)>;
  using TokenCompletion = std::function<void(const std::shared_ptr<QLUploadModel>& model)>;

  static QLUploadService& sharedInstance();

  // JPEGs of `images` (null entries and pictures that give no JPEG are left out), with the
  // stored token of `type` or a new one.
  static void upload(const std::vector<std::shared_ptr<const gfx::Image>>& images, long type,
                     Complete complete);
  // A new storage token from the server; nullptr on any failure. `type` is not sent.
  static SimRequest::Task requestToken(long type, TokenCompletion completion);
  // The token file of `type` (QLUploadTokenFiles).
  static std::string getUploadAddress(long type);
  // The object key of a new file: "<user id>_<yyyyMMddHHmm><hundredths>_<0-9999>", the time
  // in the device's zone. The user part is empty while nobody is signed in.
  static std::string objectKey();

  // The settings' upload address; when that is empty, the upload path under the server
  // address, so a local server serves uploads as it serves the API.
  static std::string uploadEndpoint();

  // Uploads with `model`'s token, stopping the running upload first.
  void uploadDatas(const std::vector<std::shared_ptr<const gfx::Image>>& images, long type,
                   const QLUploadModel& model, Complete complete);
  // Stops every file of the running upload and drops its client.
  void cancelUpload();
  std::shared_ptr<upload::UploadClient> uploader() const { return uploader_; }

  // Where uploads go instead of the network (tests); nullptr restores the network.
  static void setTransport(std::shared_ptr<net::Transport> transport);

 private:
  QLUploadService();

  std::shared_ptr<upload::UploadClient> uploader_;
  std::shared_ptr<net::Transport> transport_;
  fnd::ObserverToken willLogoutObserver_;
};

// The upload type of the parent's avatar.
inline constexpr long kQLUploadTypeAvatar = 1;
