#pragma once
#include <vector>

#include "ArtBook.h"

// The children tab's pictures: the date button, the placeholder of a record's picture and
// the picture over an empty record list.
void appendChildActivityPictures(std::vector<ArtBook::Picture>& book);
