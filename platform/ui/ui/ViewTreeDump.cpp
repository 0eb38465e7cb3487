#include "ui/ViewTreeDump.h"

#include <sstream>

#include "ui/Application.h"
#include "ui/CoverTest.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

namespace {

// `shown`: every holder of `v` shows, so a person could see it were nothing in front.
void dumpInto(std::ostringstream& out, const View& v, int depth, bool shown) {
  out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << v.className() << ' ' << gfx::toString(v.frame());
  for (const auto& text : v.dumpTexts()) out << " \"" << text << '"';
  if (v.isHidden()) out << " [hidden]";
  if (v.alpha() < 1) out << " alpha=" << v.alpha();
  shown = shown && CoverTest::showsItself(v);
  // A window's own middle says nothing: what matters is what it holds.
  if (shown && v.superview()) {
    if (auto cover = CoverTest::coverAt(v, CoverTest::screenCentre(v))) {
      out << " [covered by " << CoverTest::describe(*cover) << ']';
    }
  }
  out << '\n';
  for (const auto& s : v.subviews()) dumpInto(out, *s, depth + 1, shown);
}

}  // namespace

std::string ViewTreeDump::dump(const View& root) {
  std::ostringstream out;
  dumpInto(out, root, 0, true);
  return out.str();
}

std::string ViewTreeDump::dumpScreen() {
  std::ostringstream out;
  for (const auto& w : Application::shared().windows()) dumpInto(out, *w, 0, true);
  return out.str();
}

}  // namespace ui
