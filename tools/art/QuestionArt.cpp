#include "QuestionArt.h"

#include "gfx/Color.h"
#include "gfx/Context.h"
#include "gfx/Path.h"

namespace {

const gfx::Color kQuestionArtGrey = gfx::Color::rgb(190, 190, 190);
const gfx::Color kQuestionArtOrange = gfx::Color::rgb(255, 153, 102);

// A grey picture with a hill and a sun, and an orange disc with an exclamation mark on its
// lower right corner: a picture that did not come.
void drawQuestionLoadError(gfx::Context& c) {
  c.setStrokeColor(kQuestionArtGrey);
  c.setLineWidth(3);
  c.setLineJoin(gfx::LineJoin::Round);
  c.setLineCap(gfx::LineCap::Round);
  c.strokePath(gfx::Path::roundedRect({3, 3, 56, 44}, 5));
  c.setFillColor(kQuestionArtGrey);
  c.fillEllipse({38, 10, 10, 10});
  gfx::Path hill;
  hill.moveTo({8, 42});
  hill.lineTo({22, 22});
  hill.lineTo({34, 36});
  hill.lineTo({40, 30});
  hill.lineTo({48, 40});
  hill.lineTo({48, 42});
  hill.close();
  c.fillPath(hill);
  c.setFillColor(gfx::Color::whiteColor());
  c.fillEllipse({44, 32, 28, 28});
  c.setFillColor(kQuestionArtOrange);
  c.fillEllipse({47, 35, 22, 22});
  c.setFillColor(gfx::Color::whiteColor());
  c.fillPath(gfx::Path::roundedRect({56.5, 39, 3, 10}, 1.5));
  c.fillEllipse({56.25, 50.5, 3.5, 3.5});
}

}  // namespace

void appendQuestionPictures(std::vector<ArtBook::Picture>& book) {
  book.push_back({"icon_empty_error", "", {72, 60}, {2, 3}, drawQuestionLoadError});
}
