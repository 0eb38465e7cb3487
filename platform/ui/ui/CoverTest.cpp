#include "ui/CoverTest.h"

#include <algorithm>
#include <vector>

#include "ui/Application.h"
#include "ui/Layer.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

namespace {

constexpr double kInvisibleAlpha = 0.01;

bool paintsItself(const View& view) {
  return view.backgroundColor().a >= kInvisibleAlpha || view.layer()->contents() || view.overridesDraw() ||
         !view.dumpTexts().empty();
}

gfx::Point fromScreen(const View& view, gfx::Point screenPoint) {
  auto window = view.window();
  if (!window) return screenPoint;
  return view.convertPointFrom(window->convertPointFromScreen(screenPoint), window.get());
}

// Whether `view` or a view it holds paints at the point, clipping as the renderer does.
bool paintsAt(const View& view, gfx::Point screenPoint) {
  if (!CoverTest::showsItself(view)) return false;
  const bool inside = view.bounds().contains(fromScreen(view, screenPoint));
  if (inside && paintsItself(view)) return true;
  if (!inside && view.clipsToBounds()) return false;
  return std::any_of(view.subviews().begin(), view.subviews().end(),
                     [&](const auto& sub) { return paintsAt(*sub, screenPoint); });
}

// The view and the views holding it, up to its window (or the topmost holder).
std::vector<const View*> holders(const View& view) {
  std::vector<const View*> chain{&view};
  for (auto super = view.superview(); super; super = super->superview()) chain.push_back(super.get());
  return chain;
}

template <class List, class Item>
std::ptrdiff_t positionIn(const List& list, const Item* item) {
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.get() == item; });
  return it == list.end() ? -1 : it - list.begin();
}

// The part of `hit`'s holders drawn in front of `view`: the topmost holder of `hit` that is
// not a holder of `view`, when it comes later in drawing order; null when it comes earlier.
const View* frontBranch(const View& view, const View& hit) {
  auto mine = holders(view);
  auto theirs = holders(hit);
  if (mine.back() != theirs.back()) {
    auto windows = Application::shared().windows();
    const auto myWindow = positionIn(windows, mine.back());
    const auto theirWindow = positionIn(windows, theirs.back());
    return myWindow >= 0 && theirWindow > myWindow ? theirs.back() : nullptr;
  }
  // Neither holds the other, so both chains go on below their shared holder.
  std::size_t i = mine.size() - 1, j = theirs.size() - 1;
  while (mine[i - 1] == theirs[j - 1]) {
    --i;
    --j;
  }
  const auto& siblings = mine[i]->subviews();
  return positionIn(siblings, theirs[j - 1]) > positionIn(siblings, mine[i - 1]) ? theirs[j - 1] : nullptr;
}

}  // namespace

bool CoverTest::showsItself(const View& view) {
  if (view.isHidden()) return false;
  auto presentation = view.layer()->presentationLayer();
  return std::max(view.alpha(), presentation ? presentation->opacity() : 0.0) >= kInvisibleAlpha;
}

std::shared_ptr<View> CoverTest::coverAt(const View& view, gfx::Point screenPoint) {
  auto window = Application::shared().windowAt(screenPoint);
  if (!window) return nullptr;
  auto hit = window->hitTest(window->convertPointFromScreen(screenPoint), nullptr);
  if (!hit || hit.get() == &view || hit->isDescendantOf(&view) || view.isDescendantOf(hit.get())) return nullptr;
  const View* front = frontBranch(view, *hit);
  if (!front || !paintsAt(*front, screenPoint)) return nullptr;
  return hit;
}

std::string CoverTest::describe(const View& cover) {
  std::string text = cover.className();
  if (auto texts = cover.dumpTexts(); !texts.empty()) text += " \"" + texts.front() + "\"";
  for (auto holder = cover.superview(); holder; holder = holder->superview()) {
    if (holder->className() == "View" || holder->className() == "Window") continue;
    if (holder->className() != cover.className()) text += " in " + holder->className();
    break;
  }
  gfx::Rect onScreen = cover.bounds();
  if (auto window = cover.window()) {
    gfx::Rect inWindow = cover.convertRect(cover.bounds(), window.get());
    gfx::Point a = window->convertPointToScreen({inWindow.minX(), inWindow.minY()});
    onScreen = gfx::Rect(a.x, a.y, inWindow.width(), inWindow.height());
  }
  return text + " " + gfx::toString(onScreen);
}

gfx::Point CoverTest::screenCentre(const View& view) {
  gfx::Point centre = view.bounds().center();
  auto window = view.window();
  if (!window) return centre;
  return window->convertPointToScreen(view.convertPoint(centre, window.get()));
}

}  // namespace ui
