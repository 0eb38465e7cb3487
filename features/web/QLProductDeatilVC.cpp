#include "features/web/QLProductDeatilVC.h"

#include "core/services/UMengAnalyticsService.h"
#include "features/video/VideoView.h"
#include "fnd/Url.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"

void QLProductDeatilVC::viewDidLoad() {
  QLBaseWebViewVC::viewDidLoad();
  setTitle(deatilTitle_);
  webView()->scrollView()->setBounces(false);
}

void QLProductDeatilVC::playVideoWithParams(const QLBridgeParams& params) {
  UMengAnalyticsService::eventWithType(kQLEventStudyVideo);
  if (videoView_) return;
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);

  // An address whose escapes do not decode is no address: the view's failure ends it.
  std::string path;
  if (params) {
    if (auto it = params->find("videoUrl"); it != params->end()) path = fnd::percentDecode(it->second).value_or("");
  }
  videoView_ = VideoView::make({0, 0, 100, 100});
  videoView_->setVideoPath(path);
  videoView_->setSectionName(kPlanTitle);
  std::weak_ptr<QLProductDeatilVC> weak = std::static_pointer_cast<QLProductDeatilVC>(shared_from_this());
  videoView_->setVideoAllScreenBlock([weak](bool allScreen) {
    if (auto self = weak.lock()) self->allScreenMethod(allScreen);
  });
  view()->addSubview(videoView_);
  ui::Application::shared().setStatusBarHidden(true);
  videoView_->startPlayVideo();
}

void QLProductDeatilVC::allScreenMethod(bool allScreen) {
  if (!allScreen && videoView_) endVideo();
}

void QLProductDeatilVC::willMoveToParentViewController(ui::ViewController* parent) {
  QLBaseWebViewVC::willMoveToParentViewController(parent);
  // Popped, also with every tab at a switch of parent: the status bar is the whole app's and
  // the navigation bar the stack's, so neither stays hidden for the screens that follow.
  if (!parent && videoView_) endVideo();
}

void QLProductDeatilVC::endVideo() {
  // Held until this returns: the report may come from inside the view.
  auto leaving = std::move(videoView_);
  leaving->pausePlayVideo();
  leaving->removeFromSuperview();
  // The status bar first: the navigation bar takes its place below it as it comes back.
  ui::Application::shared().setStatusBarHidden(false);
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
}
