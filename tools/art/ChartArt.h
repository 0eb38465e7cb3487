#pragma once
#include <vector>

#include "ArtBook.h"

// The class report chart's pictures: the close cross of its legend.
void appendChartPictures(std::vector<ArtBook::Picture>& book);
