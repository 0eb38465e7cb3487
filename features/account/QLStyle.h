#pragma once

// The base of the theme classes: each answers, through class methods, the pictures, sizes
// and fonts of one screen per screen class.
class QLStyle {
 protected:
  QLStyle() = default;
};
