#include "trakpic/screen_picture.h"

#include "trakpic/dithering.h"
#include "trakpic/screen_scaling.h"

ScreenPicture MakeScreenPicture(const RgbPicture& picture, NearestColourTable* table, Progress* progress,
                                double start, double share) {
  // Scaling costs about as much as dithering for a large photo.
  if (progress != nullptr) BeginProgressStage(progress, start, share * 0.4);
  ScaledPicture scaled = ScaleToScreen(picture);
  if (progress != nullptr) BeginProgressStage(progress, start + share * 0.4, share * 0.6);
  return DitherToPalette(scaled, table, progress);
}
