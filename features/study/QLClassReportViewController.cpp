#include "features/study/QLClassReportViewController.h"

#include "core/model/QLUser.h"
#include "core/model/QLUserStorageData.h"
#include "core/services/QLUserService.h"
#include "features/account/QLAssociateView.h"

void QLClassReportViewController::viewDidLoad() {
  QLBaseViewController::viewDidLoad();
  auto storage = QLUserService::sharedUserService().userStorege();
  gradeId_ = storage ? storage->reportGradeId() : 0;
  auto user = QLUserService::sharedUserService().user();
  if (user && user->hasAssociate()) return;
  std::weak_ptr<QLClassReportViewController> weak = sharedAs<QLClassReportViewController>();
  QLAssociateView::showInView(view(), [weak] {
    if (auto self = weak.lock()) self->requestClassReport();
  });
}
