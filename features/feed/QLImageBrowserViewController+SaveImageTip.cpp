/*
 * Installs the process-wide save answer the browser calls: an alert pointing to the album
 * permission on error, otherwise a tip.
 */
#include "features/feed/QLImageBrowserViewController+SaveImageTip.h"

#include "features/feed/QLImageBrowserViewController.h"
#include "kit/AlertView+QLHelper.h"
#include "kit/SimLoading.h"

void ql_saveImageTipLoad() {
  QLImageBrowserViewController::setSaveResultBlock([](const fnd::OptionalError& error) {
    if (error) {
      showAlertViewWithMessage("保存失败，请去手机设置>>隐私>>相册>>Quillor,检查访问权限是否打开。");
    } else {
      SimLoading::showTips("保存成功!");
    }
  });
}
