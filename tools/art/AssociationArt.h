#pragma once
#include <vector>

#include "ArtBook.h"

// The link-a-child pictures: the prompt's icon and the link offer's picture.
void appendAssociationPictures(std::vector<ArtBook::Picture>& book);
