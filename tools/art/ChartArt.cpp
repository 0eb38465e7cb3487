/*
 * Registers one 20 × 20 picture, a grey cross, at scales 2 and 3.
 */
#include "ChartArt.h"

#include "gfx/Color.h"
#include "gfx/Context.h"
#include "gfx/Path.h"

namespace {

const gfx::Color kChartCloseGrey = gfx::Color::rgb(170, 170, 170);

// A thin grey cross that fills the legend's 20-point close area.
void drawChartLegendClose(gfx::Context& c) {
  c.setStrokeColor(kChartCloseGrey);
  c.setLineWidth(1.5);
  c.setLineCap(gfx::LineCap::Round);
  gfx::Path cross;
  // Both strokes start and end 4 points in from the corners, so the round caps of the 1.5-point
  // line reach only 3.25 points from the edge.
  cross.moveTo({4, 4});
  cross.lineTo({16, 16});
  cross.moveTo({16, 4});
  cross.lineTo({4, 16});
  c.strokePath(cross);
}

}  // namespace

void appendChartPictures(std::vector<ArtBook::Picture>& book) {
  book.push_back({"class_knowledge_close", "", {20, 20}, {2, 3}, drawChartLegendClose});
}
