/*
 * Serves the question-page script as JavaScript text, draws named question pictures into white PNG
 * canvases on each request, and builds HTML fragments whose img tags point at those pictures under
 * a given base address. picture() and fragment() share the names half.png, root.png, bars.png and
 * broken.png, so a fragment's pictures resolve through picture().
 */
#include "tools/demo-server/DemoQuestions.h"

#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/Path.h"

namespace {

const gfx::Size kFormulaSize{40, 40};
const gfx::Size kFigureSize{300, 120};
const gfx::Color kQuestionInk = gfx::Color::rgb(51, 51, 51);
const gfx::Color kQuestionBlue = gfx::Color::rgb(39, 184, 244);
const gfx::Color kQuestionOrange = gfx::Color::rgb(255, 167, 38);

// The page function the app calls to silence a question: every audio element pauses.
constexpr const char* kQuestionScript = R"JS(function stopPlay() {
  var players = document.getElementsByTagName('audio');
  for (var i = 0; i < players.length; i++) players[i].pause();
}
)JS";

// Paints the whole canvas white first, so each draw function only adds ink; a fresh image is drawn
// on every call.
std::string drawQuestionPicture(gfx::Size size, void (*draw)(gfx::Context&)) {
  gfx::Context context(size, 1);
  context.setFillColor(gfx::Color::whiteColor());
  context.fillRect({0, 0, size.width, size.height});
  draw(context);
  return std::move(context).takeImage()->encodePNG();
}

// One half: a dot over the fraction bar over two dots.
void drawHalf(gfx::Context& c) {
  c.setFillColor(kQuestionInk);
  c.fillEllipse({16, 6, 8, 8});
  c.fillRect({6, 19, 28, 2});
  c.fillEllipse({9, 26, 8, 8});
  c.fillEllipse({23, 26, 8, 8});
}

// A square root sign over a small box.
void drawRoot(gfx::Context& c) {
  c.setStrokeColor(kQuestionInk);
  c.setLineWidth(2);
  gfx::Path sign;
  sign.moveTo({4, 22});
  sign.lineTo({9, 20});
  sign.lineTo({14, 33});
  sign.lineTo({20, 7});
  sign.lineTo({37, 7});
  c.strokePath(sign);
  c.setFillColor(kQuestionBlue);
  c.fillRect({23, 14, 12, 14});
}

// A bar model: a whole of 24 and the part given away, half as long.
void drawBars(gfx::Context& c) {
  c.setFillColor(kQuestionBlue);
  // The whole bar is 260 wide for 24 and the given-away part is 130, half of it, both starting at
  // x = 20.
  c.fillRect({20, 20, 260, 30});
  c.setFillColor(kQuestionOrange);
  c.fillRect({20, 70, 130, 30});
  c.setFillColor(kQuestionInk);
  // Three thin ticks mark the bar's start, its midpoint and its end: 20, 150 and 280.
  for (double x : {20.0, 150.0, 280.0}) c.fillRect({x - 1, 60, 2, 50});
}

}  // namespace

DemoResource DemoQuestions::script() {
  return DemoResource::bytes("application/javascript; charset=utf-8", kQuestionScript);
}

DemoResource DemoQuestions::picture(const std::string& name) {
  if (name == "half.png") return DemoResource::bytes("image/png", drawQuestionPicture(kFormulaSize, drawHalf));
  if (name == "root.png") return DemoResource::bytes("image/png", drawQuestionPicture(kFormulaSize, drawRoot));
  if (name == "bars.png") return DemoResource::bytes("image/png", drawQuestionPicture(kFigureSize, drawBars));
  // Returns 500 with a plain-text body, giving the broken fragment a picture that fails.
  if (name == "broken.png") return DemoResource{500, "text/plain; charset=utf-8", "picture failed"};
  return DemoResource::notFound();
}

std::string DemoQuestions::fragment(const std::string& name, const std::string& baseURL) {
  const std::string pictures = baseURL + kPicturesRoute;
  if (name == "arithmetic") {
    return "<p>小明有24个苹果，分给小红<img src=\"" + pictures +
           "half.png\">，小明还剩几个苹果？</p><p>看线段图想一想：</p><p><img src=\"" + pictures +
           "bars.png\"></p><p>答：小明还剩（　）个苹果。</p>";
  }
  if (name == "single-quoted") {
    // Single-quoted src attribute, unlike the other fragments.
    return "<p>算一算：<img src='" + pictures + "root.png'>里的数是16，结果是多少？</p>";
  }
  if (name == "broken") {
    return "<p>看图列式计算：</p><p><img src=\"" + pictures + "broken.png\"></p>";
  }
  // Any other name, including "empty", yields the empty string.
  return {};
}
