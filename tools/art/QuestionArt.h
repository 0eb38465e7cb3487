#pragma once
#include <vector>

#include "ArtBook.h"

// The question view's pictures: the icon above "题目图片加载失败" when a question's pictures
// could not be fetched.
void appendQuestionPictures(std::vector<ArtBook::Picture>& book);
