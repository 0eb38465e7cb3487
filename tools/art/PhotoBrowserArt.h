#pragma once
#include <vector>

#include "ArtBook.h"

// The photo browser's pictures: the delete and edit buttons under a picture, the picture a
// failed load shows, and the select-mode check mark, off and on.
void appendPhotoBrowserPictures(std::vector<ArtBook::Picture>& book);
