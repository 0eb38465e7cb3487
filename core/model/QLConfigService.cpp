/*
 * Implements the configuration service. Every read re-maps whatever the user defaults hold. A
 * fetched payload is stored and synchronized, rebuilds the tabs and is then announced. A count of
 * outstanding fetches releases queued work once the last one ends, whether it succeeded or failed.
 */
#include "core/model/QLConfigService.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "core/net/QLCommonRequest.h"
#include "core/portal/QLRootTabBarController.h"
#include "fnd/NotificationCenter.h"
#include "fnd/UserDefaults.h"

QLConfigService& QLConfigService::sharedConfigService() {
  // Created once and never deleted, so it outlives every caller. The rebuilder looks up the root
  // on each call and does nothing while none is registered.
  static QLConfigService* service = [] {
    auto* shared = new QLConfigService(fnd::UserDefaults::standard());
    shared->setTabsRebuilder([] {
      if (auto root = QLRootTabBarController::appRoot()) root->resetViewControllers();
    });
    return shared;
  }();
  return *service;
}

QLConfigService::QLConfigService(fnd::UserDefaults& defaults) : defaults_(defaults) {
  fnd::Json stored = defaults_.object(kQLConfigStorageKey);
  if (!stored.is_null()) configModel_ = QLBaseModel::modelWithJson<QLConfigModel>(stored);
}

std::shared_ptr<QLConfigModel> QLConfigService::configModel() {
  fnd::Json stored = defaults_.object(kQLConfigStorageKey);
  // Each read overwrites configModel_ from storage, so a model from setConfigModel lasts only
  // while nothing is stored.
  if (!stored.is_null()) configModel_ = QLBaseModel::modelWithJson<QLConfigModel>(stored);
  return configModel_;
}

std::shared_ptr<net::HttpTask> QLConfigService::getAppConfig() {
  // Counted before sending; the success and the failure callback both call fetchEnded.
  ++fetchesOnTheirWay_;
  return QLCommonRequest::requestPathQueryParam(
      kQLConfigPath, std::nullopt, nullptr,
      [this](const auto&, const fnd::Json& payload) {
        dealWithJsonData(payload);
        fetchEnded();
      },
      [this](const auto&, const fnd::Error&) { fetchEnded(); });
}

void QLConfigService::afterFetchesEnd(std::function<void()> work) {
  if (fetchesOnTheirWay_ == 0) {
    work();
    return;
  }
  afterFetches_.push_back(std::move(work));
}

void QLConfigService::fetchEnded() {
  if (fetchesOnTheirWay_ > 0) --fetchesOnTheirWay_;
  if (fetchesOnTheirWay_ > 0) return;
  // Swapping the queue out before running it lets a work item start a fetch and queue more work
  // without touching the vector being iterated.
  auto waiting = std::exchange(afterFetches_, {});
  for (auto& work : waiting) work();
}

void QLConfigService::dealWithJsonData(const fnd::Json& payload) {
  if (!payload.is_object()) return;
  defaults_.set(kQLConfigStorageKey, payload);
  // Unsaved, it still serves this run, and the next start asks the server again.
  (void)defaults_.synchronize();
  if (rebuildTabs_) rebuildTabs_();
  fnd::NotificationCenter::defaultCenter().post(kQLConfigTabbarReloadNotification);
}

void QLConfigService::clearAppConfig() {
  defaults_.remove(kQLConfigStorageKey);
  // The store logged the failure and writes again at its next change.
  (void)defaults_.synchronize();
  configModel_ = nullptr;
}
