#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fnd/Error.h"
#include "fnd/NotificationCenter.h"
#include "fnd/Url.h"
#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "webview/WebRequest.h"
#include "webview/WebView.h"
#include "webview/WebViewDelegate.h"

namespace fnd {
class Timer;
}  // namespace fnd

namespace gfx {
class Image;
}  // namespace gfx

namespace ui {
class ImageView;
class Window;
}  // namespace ui

namespace webimage {
class ImagePrefetcher;
}  // namespace webimage

class ActivityWebLoadingView;

// Posted by anyone who wants every question page's audio to stop.
inline constexpr const char* kSimWebListenAudioStopNoti = "kSimWebListenAudioStopNoti";

// The kit's web view for a question: a short HTML fragment put into a fixed page whose
// pictures are fetched into the web image cache first and then read from there, so the
// page appears whole. It fits its height (or width) to the content, estimates the load's
// progress for an optional bar, covers the page while pictures load or after they failed
// (a tap retries), opens a large tapped picture in the photo browser, and stops the page's
// audio on request. It can also show an ordinary URL. It is its own delegate: make it with
// make(). Main thread only.
class SimWebView : public webview::WebView, public webview::WebViewDelegate {
 public:
  // 0 loading, 1 finished, 2 failed.
  using CompleteLoad = std::function<void(SimWebView& view, long status)>;
  using ShouldStartLoadRequestHandler =
      std::function<bool(const webview::WebRequest& request, webview::NavigationType type)>;

  enum AutoFitType : unsigned { kAutoFitHeight = 1, kAutoFitWidth = 2 };

  struct LoadingProgressState {
    long loadingCount = 0;
    long maxLoadCount = 0;
    bool interactive = false;
    double loadingProgress = 0;
  };

  static std::shared_ptr<SimWebView> make(const gfx::Rect& frame = {});
  // Use make(): the view becomes its own delegate only there.
  explicit SimWebView(const gfx::Rect& frame);
  ~SimWebView() override;

  // Settings, read at each load.
  unsigned autoFitType() const { return autoFitType_; }
  void setAutoFitType(unsigned type) { autoFitType_ = type; }
  double fontSize() const { return fontSize_; }
  void setFontSize(double size) { fontSize_ = size; }
  double lineHeight() const { return lineHeight_; }
  void setLineHeight(double height) { lineHeight_ = height; }
  gfx::Color textColor() const { return textColor_; }
  void setTextColor(gfx::Color color) { textColor_ = color; }
  long orderNum() const { return orderNum_; }
  void setOrderNum(long number) { orderNum_ = number; }
  bool bShowDetailPic() const { return bShowDetailPic_; }
  void setBShowDetailPic(bool show) { bShowDetailPic_ = show; }
  webview::CachePolicy cachePolicy() const { return cachePolicy_; }
  void setCachePolicy(webview::CachePolicy policy) { cachePolicy_ = policy; }
  // Seconds; 0 or less means 60.
  double requestInterval() const { return requestInterval_; }
  void setRequestInterval(double seconds) { requestInterval_ = seconds; }
  bool showLoadingBar() const { return showLoadingBar_; }
  void setShowLoadingBar(bool show) { showLoadingBar_ = show; }
  std::optional<gfx::Color> loadingBarTintColor() const { return loadingBarTintColor_; }
  void setLoadingBarTintColor(std::optional<gfx::Color> color) { loadingBarTintColor_ = color; }
  bool disableContextualPopupMenu() const { return disableContextualPopupMenu_; }
  void setDisableContextualPopupMenu(bool disable) { disableContextualPopupMenu_ = disable; }
  // When set, decides alone about every request but the load-end marker.
  void setShouldStartLoadRequestHandler(ShouldStartLoadRequestHandler handler) {
    shouldStartLoadRequestHandler_ = std::move(handler);
  }
  void setStartLoad(std::function<void()> block) { startLoad_ = std::move(block); }
  void setResetLoad(std::function<void()> block) { resetLoad_ = std::move(block); }
  void setReLoad(std::function<void()> block) { reLoad_ = std::move(block); }
  void setCompleteLoad(CompleteLoad block) { completeLoad_ = std::move(block); }

  // State.
  const std::string& htmlContent() const { return htmlContent_; }
  const std::shared_ptr<const fnd::Url>& webviewURL() const { return webviewURL_; }
  long finishStatus() const { return finishStatus_; }
  gfx::Size scrollSize() const { return scrollSize_; }
  const LoadingProgressState& loadingProgressState() const { return progress_; }
  const std::shared_ptr<ActivityWebLoadingView>& loadingBarView();
  bool isPrefetchingImages() const { return imagePrefetcher_ != nullptr; }
  // The white cover over the page, while it is shown.
  const std::shared_ptr<ui::View>& maskView() const { return mask_; }

  // Shows a question fragment in the page template, its pictures fetched into the image
  // cache first. The same fragment again, once fully shown, only reports its status.
  void loadHTMLString(const std::string& html, CompleteLoad complete);
  // The very URL object held already (not merely an equal URL), once finished, only reports.
  void loadURL(std::shared_ptr<const fnd::Url> url, CompleteLoad complete);
  // The URL of `text` with its percent escapes removed, or of the raw text.
  void loadURLStr(const std::string& text, CompleteLoad complete);
  void reloadWebView();
  // Loads the timer's user information (a text) as HTML, without the page template.
  void timerLoadHTMLString(fnd::Timer& timer);
  void stopAllAudio();
  // The page body's computed background, white when it has none or is transparent.
  gfx::Color webViewPageBackgroundColor();
  bool isHtmlContent() const { return !htmlContent_.empty(); }
  bool isImageFinishLoad() const { return failedImageCount_ == 0 && !imagePrefetcher_; }
  bool isContentFinishLoad() const { return finishStatus_ == 1 && isImageFinishLoad(); }
  // The page text the fragment is shown in.
  std::string formatedHtmlContent() const;

  // The delegate's calls.
  bool webViewShouldStartLoad(webview::WebView& view, const webview::WebRequest& request,
                              webview::NavigationType type) override;
  void webViewDidStartLoad(webview::WebView& view) override;
  void webViewDidFinishLoad(webview::WebView& view) override;
  void webViewDidFailLoad(webview::WebView& view, const fnd::Error& error) override;

  void willMoveToWindow(ui::Window* window) override;
  std::string className() const override { return "SimWebView"; }

 private:
  struct Picture {
    std::string source;
    std::filesystem::path file;
  };

  void setupImagePrefeter(const std::string& html);
  void prefetchImageURL();
  void finishLoadHtmlImage(std::size_t finishedCount, std::size_t skipCount);
  void waitForPictureFiles(unsigned load, double waited);
  bool pictureFilesExist() const;
  void loadHtmlContent();
  void doReloadWeb();
  void loadWebviewURL();
  void switchScrollingOffForLoad();
  void updateContentSize();
  double evaluateNumber(const std::string& script);

  bool handlerRequest(const std::string& url, webview::NavigationType type);
  void openPicture(const std::string& address);
  void showPicture(const std::shared_ptr<gfx::Image>& image);

  void startLoadProgress();
  void endLoad(const fnd::OptionalError& error);
  void incrementLoadProgress();
  void setLoadingProgress(double progress);
  void resetLoadProgress();
  void finishLoadProgress(const fnd::OptionalError& error);

  void showMarkView(bool show);
  void showImageLoading();
  void showErrorTip();
  void htmlFailLoadToRetry();

  unsigned autoFitType_ = kAutoFitHeight;
  double fontSize_ = 16;
  double lineHeight_ = 25;
  gfx::Color textColor_ = gfx::Color::rgb(102, 102, 102);
  long orderNum_ = 0;
  bool bShowDetailPic_ = true;
  webview::CachePolicy cachePolicy_ = webview::CachePolicy::UseProtocolCachePolicy;
  double requestInterval_ = 0;
  bool showLoadingBar_ = false;
  std::optional<gfx::Color> loadingBarTintColor_;
  bool disableContextualPopupMenu_ = false;
  ShouldStartLoadRequestHandler shouldStartLoadRequestHandler_;
  std::function<void()> startLoad_;
  std::function<void()> resetLoad_;
  std::function<void()> reLoad_;
  CompleteLoad completeLoad_;

  std::string htmlContent_;
  std::shared_ptr<const fnd::Url> webviewURL_;
  long finishStatus_ = 0;
  gfx::Size scrollSize_;
  std::shared_ptr<ActivityWebLoadingView> loadingBarView_;
  LoadingProgressState progress_;
  std::shared_ptr<webimage::ImagePrefetcher> imagePrefetcher_;
  std::string localHtml_;
  // In the order the question names them.
  std::vector<Picture> pictures_;
  std::size_t failedImageCount_ = 0;
  std::shared_ptr<ui::View> mask_;
  bool scrollingSwitchedOff_ = false;
  std::shared_ptr<ui::ImageView> reloadPreview_;
  // Counts the loads, so a newer one drops an older one's wait for its picture files.
  unsigned loadCount_ = 0;
  fnd::ObserverToken audioStopObserver_;
};
