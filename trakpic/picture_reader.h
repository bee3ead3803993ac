// Reading the input picture: a PNG (any bit depth and colour type, alpha
// composited over black) or a JPEG (greyscale, colour or CMYK). The kind is
// told by the file's first bytes, not by its name.
#pragma once

#include <string>

#include "trakpic/picture.h"
#include "trakpic/progress.h"

// The largest picture taken: the decoded picture is held whole in memory.
constexpr long long kLargestPicturePixels = 120LL * 1000 * 1000;

// On failure returns false with a one-line reason (cannot open, not a
// picture, damaged, too large). progress may be null.
bool ReadPicture(const std::string& path, RgbPicture* picture, Progress* progress, std::string* whyNot);
