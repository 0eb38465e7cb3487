#include "features/study/QLClassReportViewController.h"

#include "core/model/QLUserStorageData.h"
#include "core/services/QLUserService.h"

void QLClassReportViewController::viewDidLoad() {
  QLBaseViewController::viewDidLoad();
  auto storage = QLUserService::sharedUserService().userStorege();
  gradeId_ = storage ? storage->reportGradeId() : 0;
}
