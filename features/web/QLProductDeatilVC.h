#pragma once
#include <memory>
#include <string>

#include "features/web/QLBaseWebViewVC.h"

class VideoView;

// The page of a learning-park product or banner, under the title its opener gives. It
// loads again every time it appears.
//
// "playVideo" plays the page's video over the whole screen, with the navigation and status
// bars hidden until the video view reports that it left full screen (its back button, the
// end, or a failure), or the page leaves its stack; the view is then removed and the bars
// come back. A "playVideo" while a video is shown is counted and otherwise ignored, so no
// second view hides behind the first.
class QLProductDeatilVC : public QLBaseWebViewVC {
 public:
  using QLBaseWebViewVC::QLBaseWebViewVC;

  // The name of the service's study plan, shown over every video of a product page.
  static constexpr const char* kPlanTitle = "Quillor学习计划";

  const std::string& deatilTitle() const { return deatilTitle_; }
  void setDeatilTitle(std::string title) { deatilTitle_ = std::move(title); }
  // The video being shown; null while none is.
  const std::shared_ptr<VideoView>& videoView() const { return videoView_; }

  void viewDidLoad() override;
  void playVideoWithParams(const QLBridgeParams& params) override;
  // The video view's report: YES changes nothing; NO ends the video state.
  void allScreenMethod(bool allScreen);
  bool prefersStatusBarHidden() const override { return videoView_ != nullptr; }
  void willMoveToParentViewController(ui::ViewController* parent) override;
  std::string className() const override { return "QLProductDeatilVC"; }

 protected:
  bool loadsAgainAtEveryAppearance() const override { return true; }

 private:
  // Stops and removes the video and shows both bars again.
  void endVideo();

  std::string deatilTitle_;
  std::shared_ptr<VideoView> videoView_;
};
