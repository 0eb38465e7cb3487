#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fnd/Clock.h"
#include "fnd/Error.h"
#include "gfx/Geometry.h"

namespace ui {
class View;
}  // namespace ui

namespace sim {

inline constexpr const char* kSimErrorDomain = "sim";

// The simulator's hands and eyes on the running app: every touch goes through
// ui::Application and hit-testing, every look through what the windows show now. End-to-end
// tests use it too, so they read like scripts. Main thread only; time is the manual clock's.
class AppDriver {
 public:
  // How a shown text matches the text looked for, best first.
  enum class MatchKind {
    Exact,
    // Equal once runs of white space are removed from both ("登       录" for "登录").
    IgnoringSpace,
    Contained,
  };

  // A view on screen showing a text, and the part of the screen where it shows (points).
  struct Match {
    std::shared_ptr<ui::View> view;
    std::string text;
    gfx::Rect visibleRect;
    MatchKind kind = MatchKind::Contained;
    // What a finger at the middle of visibleRect lands on in front of the text, if anything
    // (ui::CoverTest): a person does not see the text there.
    std::shared_ptr<ui::View> coveredBy;
  };

  // Views on screen with a text that matches `text` in any kind, in drawing order (the
  // topmost last); a view's best-matching text stands for it. A text that something in front
  // covers at its middle is not on screen.
  std::vector<Match> find(const std::string& text) const;
  // The topmost of the best kind found; none when nothing matches.
  std::optional<Match> bestMatch(const std::string& text) const;
  // Every text on screen and not covered, in drawing order.
  std::vector<std::string> visibleTexts() const;
  // The part of the screen where `view` shows: none when it, or an ancestor, is hidden,
  // nearly transparent, outside a visible window, or clipped away.
  static std::optional<gfx::Rect> visibleRect(const ui::View& view);

  // Taps the best match: the topmost view showing exactly `text`, else the topmost one
  // showing it apart from white space, else the topmost one containing it. Fails, naming
  // what covers it, when the text is on screen only under something in front.
  fnd::OptionalError tap(const std::string& text);
  void tapAt(gfx::Point screenPoint);
  // Types into the first responder, key by key, through its delegate.
  fnd::OptionalError type(const std::string& text);
  // Taps what the top screen offers to go back: the back control its controller names when
  // its navigation bar is not shown, else the topmost bar's back button or left item.
  fnd::OptionalError back();
  void drag(gfx::Point from, gfx::Point to, fnd::Seconds duration);
  // Two quick taps at one point, as a double tap.
  void doubleTapAt(gfx::Point screenPoint);
  // Two fingers side by side about `centre`, from `fromDistance` apart to `toDistance`
  // over `duration`, then both lift.
  void pinch(gfx::Point centre, double fromDistance, double toDistance, fnd::Seconds duration);
  // Holds a finger on the point for `duration` of the app's clock, then lifts it.
  void press(gfx::Point screenPoint, fnd::Seconds duration);
  // Moves the manual clock, running what falls due.
  void advance(fnd::Seconds duration);
  // Lets `duration` of real time pass while the run loop takes work posted from other
  // threads (network replies). The manual clock follows the real time, in short slices,
  // so timers and animations move as they would while the app waits.
  void wait(fnd::Seconds duration);
  // Waits as wait() does, but only until a text matching `text` shows: replies take as long
  // as the machine makes them, so a script waits for what they change. Fails, listing what
  // is on screen, when the text has not shown within `limit`.
  fnd::OptionalError waitFor(const std::string& text, fnd::Seconds limit);
  // Hands a URL to the app as if another app opened it; false when the app declines it.
  bool open(const std::string& url);
  // Delivers a remote-notification payload.
  void push(const fnd::Json& payload);
  // The application's state as the system moves it: inactive, in the background, and back
  // to active (from either).
  void resign();
  void background();
  void activate();
  // Writes the screen as PNG at the screen's scale.
  fnd::OptionalError screenshot(const std::string& path);
  std::string tree() const;
  // Fails, listing what is on screen (or naming what covers the text), unless a text
  // matching `text` in some kind shows.
  fnd::OptionalError expect(const std::string& text) const;

  // Called after each slice of wait(), so a window can keep showing the app.
  void setFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }

 private:
  // find() with the covered matches too.
  std::vector<Match> findShownOrCovered(const std::string& text) const;
  // The failure for a text that shows only covered; none when it shows uncovered or not at all.
  fnd::OptionalError coveredError(const std::string& text) const;
  // Runs the work the last step posted (layout, main-queue blocks due now).
  static void settle();
  // Lets real time pass, the manual clock following, until `done` holds (checked on a
  // settled app) or `limit` has passed; answers whether it held.
  bool waitUntil(const std::function<bool()>& done, fnd::Seconds limit);

  std::function<void()> frameHook_;
};

}  // namespace sim
