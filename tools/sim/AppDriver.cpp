/*
 * Drives the simulated app from a script: it finds text on screen, taps, types, drags, moves the
 * clock and waits, and reports failures as fnd::Error values in kSimErrorDomain. visitScreen walks
 * every window's view tree in drawing order, skipping views that do not show and clipping each one
 * to its clipping ancestors. Each view's text boxes are matched exactly, then ignoring white
 * space, then by containment. Each action that changes the app ends with settle, so the next query
 * sees its effect. find drops matches whose centre another view covers; coveredError and expect
 * use those covered matches to say why a text cannot be tapped.
 */
#include "tools/sim/AppDriver.h"

#include <algorithm>
#include <chrono>
#include <sstream>

#include "fnd/RunLoop.h"
#include "gfx/Image.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/CoverTest.h"
#include "ui/Layer.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Renderer.h"
#include "ui/TabBarController.h"
#include "ui/TextInputDriver.h"
#include "ui/TouchDriver.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/ViewTreeDump.h"
#include "ui/Window.h"

namespace sim {

namespace {

// The longest real-time slice waitUntil lets the loop run between checks of its condition.
constexpr fnd::Seconds kWaitSlice(0.01);

fnd::Error simError(std::string description) {
  return fnd::Error{kSimErrorDomain, 1, std::move(description)};
}

// Both corners are converted to the screen and the result standardized, so corners swapped by the
// conversion still give a non-negative width and height.
gfx::Rect screenRectOf(const ui::View& view, const gfx::Rect& rect, const ui::Window& window) {
  gfx::Rect inWindow = view.convertRect(rect, &window);
  gfx::Point a = window.convertPointToScreen({inWindow.minX(), inWindow.minY()});
  gfx::Point b = window.convertPointToScreen({inWindow.maxX(), inWindow.maxY()});
  return gfx::Rect(a.x, a.y, b.x - a.x, b.y - a.y).standardized();
}

gfx::Rect screenRectOf(const ui::View& view, const ui::Window& window) {
  return screenRectOf(view, view.bounds(), window);
}

// The text without its white space: ASCII spaces, tabs and line breaks, the no-break
// space and the ideographic space that Chinese titles are padded with.
std::string withoutWhiteSpace(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
      ++i;
    } else if (text.compare(i, 2, "\xC2\xA0") == 0) {
      i += 2;
    } else if (text.compare(i, 3, "\xE3\x80\x80") == 0) {
      i += 3;
    } else {
      out += text[i++];
    }
  }
  return out;
}

// Kinds are tried from strictest to loosest, and the first that holds is returned; callers treat a
// smaller kind as a better match. Shown "登 录" against text "登录" is IgnoringSpace, and shown "立即登录"
// is Contained. The empty check stops an all-white-space text from matching every blank label by
// stripping.
std::optional<AppDriver::MatchKind> matchKind(const std::string& shown, const std::string& text,
                                              const std::string& textWithoutSpace) {
  if (shown == text) return AppDriver::MatchKind::Exact;
  if (!textWithoutSpace.empty() && withoutWhiteSpace(shown) == textWithoutSpace) {
    return AppDriver::MatchKind::IgnoringSpace;
  }
  if (shown.find(text) != std::string::npos) return AppDriver::MatchKind::Contained;
  return std::nullopt;
}

// A view fading out is still on screen until its fade ends (a tip that hides itself, say),
// though its model alpha is already 0.
bool isShown(const ui::View& view) { return ui::CoverTest::showsItself(view); }

// Visits the views of every visible window in drawing order, skipping what does not show.
template <class Visit>
void visitShown(const ui::View& view, const ui::Window& window, const gfx::Rect& clip, Visit& visit) {
  // A view that does not show hides its whole subtree, so its subviews are not visited.
  if (!isShown(view)) return;
  gfx::Rect rect = screenRectOf(view, window);
  gfx::Rect visible = rect.intersection(clip);
  visit(view, visible);
  // Only a clipping view narrows the clip for its subviews; other views pass their own clip down,
  // since their children may draw outside them. A clipping view with nothing visible ends the walk
  // of its subtree. Views with an empty visible rect are still passed to visit, and the callers
  // skip them.
  gfx::Rect inner = view.clipsToBounds() ? visible : clip;
  if (view.clipsToBounds() && inner.isEmpty()) return;
  for (const auto& sub : view.subviews()) visitShown(*sub, window, inner, visit);
}

template <class Visit>
void visitScreen(Visit visit) {
  auto& app = ui::Application::shared();
  // Layout comes first, so frames are current before they are converted to screen rectangles.
  app.layoutWindows();
  for (const auto& window : app.windows()) {
    gfx::Rect clip = screenRectOf(*window, *window);
    visitShown(*window, *window, clip, visit);
  }
}

}  // namespace

void AppDriver::settle() { fnd::RunLoop::main().runUntilIdle(); }

// Gives nullopt for a view outside any window, in a window the application no longer lists, or
// with any ancestor that does not show. Otherwise the view's screen rect is cut by every clipping
// ancestor and by its window.
std::optional<gfx::Rect> AppDriver::visibleRect(const ui::View& view) {
  auto window = view.window();
  if (!window) return std::nullopt;
  auto windows = ui::Application::shared().windows();
  if (std::find(windows.begin(), windows.end(), window) == windows.end()) return std::nullopt;
  gfx::Rect visible = screenRectOf(view, *window);
  for (const ui::View* v = &view; v; ) {
    if (!isShown(*v)) return std::nullopt;
    auto super = v->superview();
    if (!super) break;
    if (super->clipsToBounds()) visible = visible.intersection(screenRectOf(*super, *window));
    v = super.get();
  }
  visible = visible.intersection(screenRectOf(*window, *window));
  if (visible.isEmpty()) return std::nullopt;
  return visible;
}

std::vector<AppDriver::Match> AppDriver::find(const std::string& text) const {
  std::vector<Match> matches;
  for (auto& match : findShownOrCovered(text)) {
    if (!match.coveredBy) matches.push_back(std::move(match));
  }
  return matches;
}

// Keeps a single best text box for each visible view. A later box replaces it only when strictly
// better, so of two equal boxes the first wins. The covering test is made at the centre of the
// text's visible rect.
std::vector<AppDriver::Match> AppDriver::findShownOrCovered(const std::string& text) const {
  std::vector<Match> matches;
  const std::string textWithoutSpace = withoutWhiteSpace(text);
  visitScreen([&](const ui::View& view, const gfx::Rect& visible) {
    if (visible.isEmpty()) return;
    std::optional<Match> best;
    auto window = view.window();
    for (const auto& shown : view.dumpTextBoxes()) {
      auto kind = matchKind(shown.text, text, textWithoutSpace);
      if (!kind || (best && best->kind <= *kind)) continue;
      // Where the text itself shows, so a tap lands on it rather than on the view's centre.
      gfx::Rect where = window ? screenRectOf(view, shown.box, *window).intersection(visible) : visible;
      if (where.isEmpty()) continue;
      // The view is const here; the match holds a mutable shared pointer so that callers can act
      // on the view.
      auto self = std::const_pointer_cast<ui::View>(view.sharedAs<ui::View>());
      best = Match{std::move(self), shown.text, where, *kind, nullptr};
    }
    if (!best) return;
    best->coveredBy = ui::CoverTest::coverAt(view, best->visibleRect.center());
    matches.push_back(std::move(*best));
  });
  return matches;
}

std::optional<AppDriver::Match> AppDriver::bestMatch(const std::string& text) const {
  std::optional<Match> best;
  for (auto& match : find(text)) {
    // Later matches lie on top, so they win a tie.
    if (!best || match.kind <= best->kind) best = std::move(match);
  }
  return best;
}

std::vector<std::string> AppDriver::visibleTexts() const {
  std::vector<std::string> texts;
  visitScreen([&](const ui::View& view, const gfx::Rect& visible) {
    if (visible.isEmpty()) return;
    auto window = view.window();
    for (const auto& shown : view.dumpTextBoxes()) {
      gfx::Rect where = window ? screenRectOf(view, shown.box, *window).intersection(visible) : visible;
      // A text is listed only when part of its box is visible and nothing covers the centre of
      // that part.
      if (where.isEmpty() || ui::CoverTest::coverAt(view, where.center())) continue;
      texts.push_back(shown.text);
    }
  });
  return texts;
}

fnd::OptionalError AppDriver::coveredError(const std::string& text) const {
  std::optional<Match> covered;
  for (auto& match : findShownOrCovered(text)) {
    // Picks the best of all matches, covered or not, with later ones winning ties. An error comes
    // back only when that chosen match is covered.
    if (!covered || match.kind <= covered->kind) covered = std::move(match);
  }
  if (!covered || !covered->coveredBy) return std::nullopt;
  return simError("\"" + text + "\" is covered by " + ui::CoverTest::describe(*covered->coveredBy));
}

fnd::OptionalError AppDriver::tap(const std::string& text) {
  // When no uncovered match exists, a covered one is reported along with what covers it, so the
  // failure says what lies on top.
  auto target = bestMatch(text);
  if (!target) {
    if (auto covered = coveredError(text)) return covered;
    return simError("no visible view shows \"" + text + "\"");
  }
  // Taps the centre of the visible part of the text, not the centre of the view.
  tapAt(target->visibleRect.center());
  return std::nullopt;
}

void AppDriver::tapAt(gfx::Point screenPoint) {
  ui::TouchDriver::tapAt(screenPoint);
  settle();
}

fnd::OptionalError AppDriver::type(const std::string& text) {
  // Fails when no text input has focus, so a field must be tapped first.
  if (!ui::TextInputDriver::typeText(text)) return simError("no text input is first responder");
  settle();
  return std::nullopt;
}

namespace {

// The controller whose screen is on top: down from the key window's root through what is
// presented, the selected tab and the top of a stack.
std::shared_ptr<ui::ViewController> topScreenController() {
  auto window = ui::Application::shared().keyWindow();
  auto controller = window ? window->rootViewController() : nullptr;
  // A presented controller is followed before a navigation stack's top or a selected tab. The walk
  // stops at the first controller that presents nothing and offers no such child.
  while (controller) {
    std::shared_ptr<ui::ViewController> next = controller->presentedViewController();
    if (!next) {
      if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(controller)) {
        next = navigation->topViewController();
      } else if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(controller)) {
        next = tabs->selectedViewController();
      }
    }
    if (!next) break;
    controller = next;
  }
  return controller;
}

}  // namespace

fnd::OptionalError AppDriver::back() {
  // A screen without a navigation bar names its own back control.
  if (auto top = topScreenController()) {
    auto navigation = top->navigationController();
    // The bar counts as shown only when the navigation controller has it enabled and the bar view
    // itself is not hidden.
    const bool barShown = navigation && !navigation->isNavigationBarHidden() &&
                          !navigation->navigationBar()->isHidden();
    if (!barShown) {
      // The screen's own back control is tapped only when it is visible; otherwise the search
      // falls through to a navigation bar.
      if (auto control = top->backControl()) {
        if (auto rect = visibleRect(*control)) {
          tapAt(rect->center());
          return std::nullopt;
        }
      }
    }
  }
  std::shared_ptr<ui::NavigationBar> bar;
  // The last visible navigation bar in drawing order wins, which is the one on top.
  visitScreen([&](const ui::View& view, const gfx::Rect& visible) {
    if (visible.isEmpty()) return;
    if (auto b = std::dynamic_pointer_cast<ui::NavigationBar>(
            std::const_pointer_cast<ui::View>(view.sharedAs<ui::View>()))) {
      bar = b;
    }
  });
  if (!bar) return simError("no navigation bar on screen");
  std::vector<std::shared_ptr<ui::View>> candidates;
  // The bar's back button comes before the top item's left bar button item, and the first of them
  // with a visible rect is tapped.
  if (bar->backButton()) candidates.push_back(bar->backButton());
  if (auto top = bar->topItem()) {
    if (auto left = top->leftBarButtonItem()) candidates.push_back(bar->viewForItem(left.get()));
  }
  for (const auto& candidate : candidates) {
    if (!candidate) continue;
    if (auto rect = visibleRect(*candidate)) {
      tapAt(rect->center());
      return std::nullopt;
    }
  }
  return simError("the top screen shows no back item");
}

namespace {
// About sixty moves a second, as a finger reports them.
int movesOver(fnd::Seconds duration) { return std::max(1, static_cast<int>(duration.count() * 60)); }
}  // namespace

// Moves are spread over the duration at about sixty a second: 0.5 s gives 30 moves, and anything
// under 1/60 s still gives one.
void AppDriver::drag(gfx::Point from, gfx::Point to, fnd::Seconds duration) {
  ui::TouchDriver::drag(from, to, movesOver(duration), duration);
  settle();
}

void AppDriver::doubleTapAt(gfx::Point screenPoint) {
  ui::TouchDriver::doubleTapAt(screenPoint);
  settle();
}

void AppDriver::pinch(gfx::Point centre, double fromDistance, double toDistance, fnd::Seconds duration) {
  ui::TouchDriver::pinch(centre, fromDistance, toDistance, movesOver(duration), duration);
  settle();
}

void AppDriver::press(gfx::Point screenPoint, fnd::Seconds duration) {
  ui::TouchDriver::longPress(screenPoint, duration);
  settle();
}

void AppDriver::advance(fnd::Seconds duration) {
  auto& clock = fnd::Clock::current();
  // A manual clock jumps at once without running the loop. With a real clock, the main loop runs
  // for the whole duration, because its condition never ends it early.
  if (clock.isManual()) {
    static_cast<fnd::ManualClock&>(clock).advance(duration);
  } else {
    fnd::RunLoop::main().runUntil([] { return false; }, duration);
  }
  settle();
}

void AppDriver::wait(fnd::Seconds duration) {
  // The condition never holds, so this runs for the whole duration, and waitUntil's result is
  // dropped.
  waitUntil([] { return false; }, duration);
}

fnd::OptionalError AppDriver::waitFor(const std::string& text, fnd::Seconds limit) {
  // After a timeout, expect is asked once more, since the final settle in waitUntil may have
  // brought the text. Its message names what is on screen or what covers the text.
  if (waitUntil([&] { return !find(text).empty(); }, limit)) return std::nullopt;
  auto missing = expect(text);
  if (!missing) return std::nullopt;
  std::ostringstream waited;
  // The limit is printed with the stream's default format, so 2.5 reads "2.5".
  waited << limit.count();
  return simError(missing->description + " after waiting " + waited.str() + " s");
}

bool AppDriver::waitUntil(const std::function<bool()>& done, fnd::Seconds limit) {
  using Steady = std::chrono::steady_clock;
  auto& loop = fnd::RunLoop::main();
  auto& clock = fnd::Clock::current();
  // With a manual clock, the app's time is moved on by the real time that passed in each round, so
  // timers fire at their real pace.
  auto manual = clock.isManual() ? &static_cast<fnd::ManualClock&>(clock) : nullptr;
  const auto end = Steady::now() + std::chrono::duration_cast<Steady::duration>(limit);
  auto last = Steady::now();
  bool reached = false;
  for (;;) {
    auto now = Steady::now();
    if (manual) manual->advance(std::chrono::duration_cast<fnd::Seconds>(now - last));
    last = now;
    settle();
    // The condition is tested after settling and before the deadline, so a condition already true
    // returns true even with a zero limit.
    if ((reached = done()) || now >= end) break;
    // Each slice lasts at most 10 ms and never runs past the deadline; frameHook_, when set, runs
    // after each slice.
    loop.runUntil([] { return false; },
                  std::min<fnd::Seconds>(kWaitSlice, std::chrono::duration_cast<fnd::Seconds>(end - now)));
    if (frameHook_) frameHook_();
  }
  settle();
  return reached;
}

bool AppDriver::open(const std::string& url) {
  // Returns what the application reported for the URL; the app is settled even when it did not
  // handle the URL.
  bool handled = ui::Application::shared().deliverOpenURL(url);
  settle();
  return handled;
}

void AppDriver::push(const fnd::Json& payload) {
  ui::Application::shared().deliverRemoteNotification(payload);
  settle();
}

void AppDriver::resign() {
  ui::Application::shared().resignActive();
  settle();
}

void AppDriver::background() {
  ui::Application::shared().enterBackground();
  settle();
}

void AppDriver::activate() {
  ui::Application::shared().enterForeground();
  settle();
}

fnd::OptionalError AppDriver::screenshot(const std::string& path) {
  auto image = ui::Renderer::renderScreen();
  // A failed render and a failed write give the same error.
  if (!image || !ui::Renderer::writePNG(*image, path)) return simError("cannot write " + path);
  return std::nullopt;
}

std::string AppDriver::tree() const {
  // Layout comes first, so the dump shows current frames.
  ui::Application::shared().layoutWindows();
  return ui::ViewTreeDump::dumpScreen();
}

fnd::OptionalError AppDriver::expect(const std::string& text) const {
  if (!find(text).empty()) return std::nullopt;
  if (auto covered = coveredError(text)) return covered;
  std::string shown;
  // Lists the uncovered visible texts quoted and comma-separated, as "a", "b"; with none, the
  // message says no text.
  for (const auto& t : visibleTexts()) shown += (shown.empty() ? "\"" : ", \"") + t + "\"";
  return simError("\"" + text + "\" is not on screen (on screen: " + (shown.empty() ? "no text" : shown) + ")");
}

}  // namespace sim
