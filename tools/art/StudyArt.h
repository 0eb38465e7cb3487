#pragma once
#include <vector>

#include "ArtBook.h"

// The study-situation tab's pictures: the grade button's arrow, the legend's question mark,
// the grade picker's pointer, the summary's arrow, the class rank's badges and medals.
void appendStudyPictures(std::vector<ArtBook::Picture>& book);
