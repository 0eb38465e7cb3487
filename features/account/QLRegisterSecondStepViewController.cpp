/*
 * Specialises the shared verify-code page for registration by supplying its layout values, SMS
 * action and resend event. On "注册" it sends the number, the password and the typed code to the
 * user service. On success it runs the inherited success block, logs whether the server knows a
 * pupil with the same mobile, and presents the matching link screen in a navigation controller of
 * its own. A failure only shows the common error and leaves the page as it was.
 */
#include "features/account/QLRegisterSecondStepViewController.h"

#include "core/net/QLCommonRequest.h"
#include "core/net/QLLoadParameter.h"
#include "core/portal/QLPortalRouter.h"
#include "core/services/QLUserService.h"
#include "core/services/UMengAnalyticsService.h"
#include "core/util/View+QLFirstResponder.h"
#include "features/account/QLAssociationTipViewController.h"
#include "features/account/QLAssociationViewController.h"
#include "kit/QLNavigationController.h"

QLVerifyCodeStepViewController::Layout QLRegisterSecondStepViewController::layout() const {
  // Worked with the caption 30 high: caption bottom 105, send tip 12 below it, field 20 below the
  // tip, button 15 below the field. The tests show these frames on iPhone6.
  return {.captionTop = 75,
          .sendTipColor = gfx::Color::rgb(193, 193, 193),
          .placeholder = "输入验证码",
          .fieldGap = 20,
          .submitTitle = "注册",
          .submitGap = 15,
          .sendFontSize = 14};
}

long long QLRegisterSecondStepViewController::smsAction() const { return kQLSmsActionRegister; }

long long QLRegisterSecondStepViewController::resendEvent() const { return kQLEventMeRegisterVcodeRetry; }

void QLRegisterSecondStepViewController::didClickSubmitButton() {
  UMengAnalyticsService::eventWithType(kQLEventMeRegisterSubmit);
  // Editing ends, whichever field holds the focus, before the request goes out.
  if (auto responder = findViewThatIsFirstResponder(*view())) responder->resignFirstResponder();
  auto load = std::make_shared<QLLoadParameter>();
  load->setInView(view());
  load->setRequestType(2);
  // Captured weakly so that a page closed while the request is out is neither kept alive nor
  // touched.
  std::weak_ptr<QLRegisterSecondStepViewController> weak = sharedAs<QLRegisterSecondStepViewController>();
  QLUserService::sharedUserService().registerWithMobile(
      phoneNumber(), password_, verifyCodeTextField()->text(), load, [weak](const fnd::OptionalError& error) {
        auto page = weak.lock();
        if (!page) return;
        if (error) {
          QLCommonRequest::showCommonErrorInfo(*error);
          return;
        }
        // The block runs before anything is presented, and the tests check that order.
        if (page->didSucessBlock()) page->didSucessBlock()();
        auto user = QLUserService::sharedUserService().user();
        // No user counts the same as no pupil, so the link form opens.
        const bool sameMobileChild = user && user->hasSameMobileChild();
        UMengAnalyticsService::eventWithType(sameMobileChild ? kQLEventMeRegisterConnect
                                                             : kQLEventMeRegisterUnconnect);
        page->presentAssociation(sameMobileChild);
      });
}

void QLRegisterSecondStepViewController::presentAssociation(bool sameMobileChild) {
  std::shared_ptr<ui::ViewController> linking;
  if (sameMobileChild) {
    linking = std::make_shared<QLAssociationTipViewController>();
  } else {
    linking = std::make_shared<QLAssociationViewController>();
  }
  auto navigation = std::make_shared<QLNavigationController>(linking);
  // The registration pages stay under it; the link screens close the whole stack.
  auto presenter = QLPortalRouter::sharedRouter().currentViewController().value_or(nullptr);
  // When the router has no current controller, this page presents the link screens itself.
  if (!presenter) presenter = sharedAs<ui::ViewController>();
  presenter->presentViewController(navigation, true);
}
