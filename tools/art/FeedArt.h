#pragma once
#include <vector>

#include "ArtBook.h"

// The class feed's pictures: the new-message bar's icons, the empty feed, the praise row's
// icon and the button row's praise and comment buttons.
void appendFeedPictures(std::vector<ArtBook::Picture>& book);
