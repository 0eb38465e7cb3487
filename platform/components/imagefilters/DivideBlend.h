#pragma once
#include "imagefilters/ArgbBuffer.h"

namespace imagefilters {

// The divide blend of a base picture by an overlay of the same size, per pixel in floating
// point on the premultiplied channels (0 to 1), with base alpha Ba and overlay alpha Oa:
//   when Oa = 0, or O.c = 0, or B.c / O.c > Ba / Oa:  Oa·Ba + O.c·(1 − Ba) + B.c·(1 − Oa)
//   otherwise:                                        B.c·Oa² / O.c + O.c·(1 − Ba) + B.c·(1 − Oa)
// and alpha Oa + Ba − Oa·Ba. A zero overlay channel takes the first branch, since the second
// would divide by it. For opaque pixels this is B.c / O.c limited to 1. Channels are clamped
// to the result's alpha and rounded to 8 bits. Pictures of different sizes give an empty buffer.
ArgbBuffer divideBlend(const ArgbBuffer& base, const ArgbBuffer& overlay);

}  // namespace imagefilters
