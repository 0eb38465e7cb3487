#pragma once
#include <vector>

#include "ArtBook.h"

// The video view's pictures: the bars' buttons and the big play and download icons.
void appendVideoPictures(std::vector<ArtBook::Picture>& book);
