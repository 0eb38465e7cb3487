#pragma once

namespace gfx {
class Context;
}  // namespace gfx

// The first-run guide's three pictures, 315 points square: page 1 a parent and child, page 2
// a marked homework sheet, page 3 a teacher's photo and a chat.
void drawGuidePicture(gfx::Context& c, int page);
