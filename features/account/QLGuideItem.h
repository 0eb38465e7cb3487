/*
 * Holds the contents of one guide page, copied into each cell as it is shown.
 */
#pragma once
#include <string>

// One page of the first-run guide.
struct QLGuideItem {
  std::string guideImageName;
  std::string title;
  std::string subTitle;
  bool showStartButton = false;

  static QLGuideItem itemWithImageName(std::string imageName, std::string title, std::string subTitle,
                                       bool showStartButton) {
    // Each string is moved in; a default-made item has empty strings and no start button.
    return {std::move(imageName), std::move(title), std::move(subTitle), showStartButton};
  }
};
