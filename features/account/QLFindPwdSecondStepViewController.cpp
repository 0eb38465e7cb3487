/*
 * Configures the shared verify-code page for the password reset by giving it a layout, an SMS
 * action and a resend event. On submit the typed code is checked with the server. Only after a
 * successful check is page 3 pushed, carrying the number, the checked code and the success block.
 */
#include "features/account/QLFindPwdSecondStepViewController.h"

#include "core/net/QLCommonRequest.h"
#include "core/net/QLLoadParameter.h"
#include "core/services/QLUserService.h"
#include "core/services/UMengAnalyticsService.h"
#include "core/util/View+QLFirstResponder.h"
#include "features/account/QLFindPwdThirdStepViewController.h"
#include "ui/NavigationController.h"

QLVerifyCodeStepViewController::Layout QLFindPwdSecondStepViewController::layout() const {
  return {.captionTop = std::nullopt,
          .sendTipColor = gfx::Color::rgb(120, 120, 120),
          .placeholder = "请输入验证码",
          .fieldGap = 25,
          .submitTitle = "下一步",
          .submitGap = 22,
          .sendFontSize = 12};
}

long long QLFindPwdSecondStepViewController::smsAction() const { return kQLSmsActionForgetPassword; }

long long QLFindPwdSecondStepViewController::resendEvent() const { return kQLEventMeForgetPwdVcodeRetry; }

void QLFindPwdSecondStepViewController::didClickSubmitButton() {
  // The keyboard is closed before the request starts.
  if (auto responder = findViewThatIsFirstResponder(*view())) responder->resignFirstResponder();
  // The code is copied so page 3 gets the code that was checked, even if the field changes while
  // the request runs.
  const std::string code = verifyCodeTextField()->text();
  auto load = std::make_shared<QLLoadParameter>();
  load->setInView(view());
  load->setRequestType(2);
  // A page popped before the reply is not kept alive, and its callback does nothing.
  std::weak_ptr<QLFindPwdSecondStepViewController> weak = sharedAs<QLFindPwdSecondStepViewController>();
  QLUserService::sharedUserService().verifyCode(
      kQLSmsActionForgetPassword, phoneNumber(), code, load, [weak, code](const fnd::OptionalError& error) {
        auto page = weak.lock();
        if (!page) return;
        if (error) {
          // On failure the server's text is shown and the page stays, with its button still usable
          // for another try.
          QLCommonRequest::showCommonErrorInfo(*error);
          return;
        }
        auto next = std::make_shared<QLFindPwdThirdStepViewController>();
        next->setPhoneNumber(page->phoneNumber());
        next->setVerifyCode(code);
        next->setDidSucessBlock(page->didSucessBlock());
        if (auto navigation = page->navigationController()) navigation->pushViewController(next, true);
      });
}
