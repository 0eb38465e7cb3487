#pragma once
#include <vector>

#include "ArtBook.h"

// The mine tab's pictures: the row icons and the avatar placeholder.
void appendMinePictures(std::vector<ArtBook::Picture>& book);
