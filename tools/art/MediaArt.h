#pragma once
#include <vector>

#include "ArtBook.h"

// The image editor's pictures: its menu icons (white, teal when pressed or selected), the
// quarter-turn button and each tool's icon in the editor's bundle folder.
void appendMediaPictures(std::vector<ArtBook::Picture>& book);
