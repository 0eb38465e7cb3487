#include "app/QuillorApp.h"

#include "app/QLAppDelegate.h"
#include "colorutility/ColorUtility.h"
#include "core/portal/QLPortalRouter.h"
#include "features/account/QLStartLoginViewController.h"
#include "features/child/QLChildActivityViewController.h"
#include "features/feed/QLFeedStatusViewController.h"
#include "features/feed/QLImageBrowserViewController+SaveImageTip.h"
#include "features/mine/QLMineSettingViewController.h"
#include "features/mine/QLMineViewController.h"
#include "features/park/QLLearningParkViewController.h"
#include "kit/View+HitTestExtensions.h"
#include "kit/ViewController+QLCustomNavBar.h"
#include "media/PixClippingTool.h"
#include "media/PixImageToolBase.h"
#include "media/PixRotateTool.h"
#include "photolibrary/ImagePickerPhotoLibrary.h"
#include "ui/ImagePickerController.h"

void QLRegisterClassLoadHooks() {
  // Each subsystem whose classes hook in when they load (the navigation-bar and hit-test
  // hooks, the picture browser's save handler, the tab roots' deep links, the photo
  // library behind the system picker) registers here, once; a second call must change
  // nothing.
  ql_customNavibarLoad();
  ql_hitTestExtensionsLoad();
  colorutility::ColorUtility::load();
  QLChildActivityViewController::load();
  QLFeedStatusViewController::load();
  ql_saveImageTipLoad();
  QLLearningParkViewController::load();
  PixImageToolBase::load();
  PixClippingTool::load();
  PixRotateTool::load();
  // The system picker's library sources read the device's photo library.
  ui::ImagePickerController::setLibrary(std::make_shared<photolibrary::ImagePickerPhotoLibrary>());
  QLPortalRouter::setStartLoginMaker([](std::function<void()> didSucessBlock) {
    auto startLogin = std::make_shared<QLStartLoginViewController>();
    startLogin->setDidSucessBlock(std::move(didSucessBlock));
    return std::shared_ptr<ui::ViewController>(startLogin);
  });
  QLMineViewController::setSettingScreenMaker([](std::function<void()> userHeadImageChangeBlock) {
    auto settings = std::make_shared<QLMineSettingViewController>();
    settings->setUserHeadImageChangeBlock(std::move(userHeadImageChangeBlock));
    return std::shared_ptr<ui::ViewController>(settings);
  });
}

std::shared_ptr<ui::ApplicationDelegate> QLMakeAppDelegate() {
  return std::make_shared<QLAppDelegate>();
}
