#include "core/services/QLUploadService.h"

#include <cstdio>
#include <set>

#include <nlohmann/json.hpp>

#include "core/model/QLUploadModel.h"
#include "core/model/QLUser.h"
#include "core/net/QLCommonRequest.h"
#include "core/services/QLUploadTokenFiles.h"
#include "core/services/QLUserService.h"
#include "fnd/AtomicFile.h"
#include "fnd/DateFormatter.h"
#include "fnd/Digest.h"
#include "fnd/Log.h"
#include "fnd/MainThread.h"
#include "fnd/Settings.h"
#include "gfx/Image.h"
#include "upload/UploadClient.h"

namespace {

constexpr const char* kTokenPath = "/parent/user/get-qiniu-token";
// The token is the storage's key to the account: nobody but the user reads it.
constexpr mode_t kTokenFileMode = 0600;
// The storage's answer to a token it does not take.
constexpr long kStorageRefusedStatus = 401;

std::shared_ptr<QLUploadModel> storedModel(long type) {
  auto file = fnd::readJsonObjectFile(QLUploadService::getUploadAddress(type));
  if (file.error || file.values.empty()) return nullptr;
  return QLBaseModel::modelWithJson<QLUploadModel>(file.values);
}

bool isUsable(const QLUploadModel& model) {
  return !model.token().empty() &&
         fnd::Date::now().secondsSince1970 - model.expiredTimeStamp() <= 0;
}

}  // namespace

QLUploadService& QLUploadService::sharedInstance() {
  static QLUploadService* instance = new QLUploadService();
  return *instance;
}

void QLUploadService::setTransport(std::shared_ptr<net::Transport> transport) {
  sharedInstance().transport_ = std::move(transport);
}

QLUploadService::QLUploadService()
    : willLogoutObserver_(fnd::NotificationCenter::defaultCenter().addObserver(
          kQLUserWillLogoutNotification, nullptr, [this](const fnd::Notification&) { cancelUpload(); })) {}

std::string QLUploadService::getUploadAddress(long type) { return QLUploadTokenFiles::path(type); }

std::string QLUploadService::objectKey() {
  // "SS" is the hundredths of the second, not the seconds: the key has no seconds field.
  static const fnd::DateFormatter formatter("yyyyMMddHHmmSS");
  auto user = QLUserService::sharedUserService().user();
  char random[8];
  std::snprintf(random, sizeof random, "%u", fnd::randomUniform(10000));
  return (user ? user->userID() : std::string()) + "_" + formatter.format(fnd::Date::now()) + "_" +
         random;
}

std::string QLUploadService::uploadEndpoint() {
  const std::string& configured = fnd::Settings::shared().uploadURL;
  return configured.empty() ? SimRequest::serverAddress() + fnd::kDefaultUploadPath : configured;
}

void QLUploadService::upload(const std::vector<std::shared_ptr<const gfx::Image>>& images,
                             long type, Complete complete) {
  FND_ASSERT_MAIN_THREAD();
  // An address that arrives after the parent has gone is not the next parent's: nothing of
  // this upload is reported then. (A token answered after her sign-out never arrives: the
  // request layer cancels it.)
  if (complete) complete = QLUserService::sharedUserService().forThisSignIn(std::move(complete));
  if (auto model = storedModel(type); model && isUsable(*model)) {
    sharedInstance().uploadDatas(images, type, *model, std::move(complete));
    return;
  }
  requestToken(type, [images, type, complete](const std::shared_ptr<QLUploadModel>& model) {
    if (!model) {
      if (complete) complete(0, std::nullopt);
      return;
    }
    auto written = fnd::writeFileAtomically(getUploadAddress(type),
                                            model->modelToDictionary().dump(), kTokenFileMode);
    if (written) fnd::log("[upload] the token could not be kept: " + written->description);
    sharedInstance().uploadDatas(images, type, *model, complete);
  });
}

SimRequest::Task QLUploadService::requestToken(long, TokenCompletion completion) {
  return QLCommonRequest::requestPathQueryParam(
      kTokenPath, std::nullopt, fnd::Json::object(),
      [completion](const std::shared_ptr<SimRequest>&, const fnd::Json& payload) {
        if (completion) completion(QLBaseModel::modelWithJson<QLUploadModel>(payload));
      },
      [completion](const std::shared_ptr<SimRequest>&, const fnd::Error&) {
        if (completion) completion(nullptr);
      });
}

void QLUploadService::uploadDatas(const std::vector<std::shared_ptr<const gfx::Image>>& images,
                                  long type, const QLUploadModel& model, Complete complete) {
  FND_ASSERT_MAIN_THREAD();
  cancelUpload();
  uploader_ = upload::UploadClient::create(uploadEndpoint(), transport_);
  // The client counts only the files it got; the caller knows its pictures by their place in
  // its own list.
  std::vector<std::size_t> callerIndexes;
  std::set<std::string> keys;
  for (std::size_t index = 0; index < images.size(); ++index) {
    if (!images[index]) continue;
    std::string jpeg = images[index]->encodeJPEG(1.0);
    if (jpeg.empty()) continue;
    // Keys of one upload are made within the same hundredth: a repeated random part would
    // store the second picture over the first.
    std::string key = objectKey();
    while (!keys.insert(key).second) key = objectKey();
    uploader_->addFile(std::move(jpeg), std::move(key));
    callerIndexes.push_back(index);
  }
  const std::string domain = model.domainName();
  uploader_->setSuccessHandler([callerIndexes, domain, complete](std::size_t file, const std::string& key) {
    if (complete) complete(callerIndexes.at(file), domain + "/" + key);
  });
  uploader_->setFailureHandler([this, type, callerIndexes, complete](std::size_t file, long status) {
    cancelUpload();
    // A refused token would be refused again until it expires: the next upload asks anew.
    if (status == kStorageRefusedStatus) QLUploadTokenFiles::remove(type);
    if (complete) complete(callerIndexes.at(file), std::nullopt);
  });
  uploader_->start(model.token());
}

void QLUploadService::cancelUpload() {
  if (auto uploader = std::move(uploader_)) uploader->cancelAll();
}
