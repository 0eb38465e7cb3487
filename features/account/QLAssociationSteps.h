#pragma once
#include <memory>

namespace fnd {
struct Error;
}  // namespace fnd
namespace ui {
class Label;
class ViewController;
}  // namespace ui
class QLLine;

// What the two link screens share: their header and how a link request ends.

// "关联账号" in system 18, centred across `viewWidth`, 32 points from the top.
std::shared_ptr<ui::Label> associationTitleLabel(double viewWidth);
// The header's hairline at y 64, across `viewWidth`.
std::shared_ptr<QLLine> associationLineView(double viewWidth);

// Closes every presented screen in one step: the outermost presenter above `screen`
// dismisses all it presents. A screen that was not presented asks itself.
void dissmissAllPresentingViewController(ui::ViewController& screen);
// The link form as the root of a new stack, presented animated over what the parent sees.
void presentAssociationForm();
// A link went through: the tip, every shown prompt told, then everything presented closed.
void associationDidSucceed(ui::ViewController& screen);
// A refused link: the server's text in the app alert box with "确定".
void showAssociationError(const fnd::Error& error);
