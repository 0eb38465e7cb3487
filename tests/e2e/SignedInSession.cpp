#include "tests/e2e/SignedInSession.h"

#include "core/model/QLUser.h"
#include "core/model/QLVersion.h"
#include "core/services/QLUserService.h"
#include "features/account/QLUserGuideManager.h"
#include "fnd/UserDefaults.h"
#include "tools/demo-server/DemoData.h"

std::unique_ptr<sim::Session> startSignedOutSession(const sim::Options& options, std::string& error,
                                                    FirstRunGuide guide) {
  auto session = sim::Session::start(options, error);
  if (session && guide == FirstRunGuide::Completed) {
    fnd::UserDefaults::standard().set(QLUserGuideManager::kVersionGuideKey, QLVersion::version());
  }
  return session;
}

std::unique_ptr<sim::Session> startSignedInSession(const sim::Options& options, std::string& error,
                                                   FirstRunGuide guide) {
  auto session = startSignedOutSession(options, error, guide);
  if (!session) return nullptr;
  std::shared_ptr<QLUser> parent;
  try {
    parent = QLBaseModel::modelWithJson<QLUser>(DemoData(DemoData::defaultFolder()).at("account").at("parents").at(0).at("user"));
  } catch (const std::exception& e) {
    error = std::string("cannot read the demo parent: ") + e.what();
    return nullptr;
  }
  if (!parent) {
    error = "the demo parent is not a user";
    return nullptr;
  }
  // Through the app's service, which is the process's: an earlier session's test may have
  // made it, and it would not read the stores again. It keeps her in the home's stores, where
  // the launch finds her.
  if (!QLUserService::sharedUserService().userWantLogin(parent)) {
    error = "cannot store the demo parent in " + session->home().string();
    return nullptr;
  }
  return session;
}
