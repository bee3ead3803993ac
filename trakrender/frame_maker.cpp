/*
 * Takes the screen's palette indices into a picture and, at scale 2, halves it. The returned
 * reference points into the maker, so the next TakeFrame overwrites that frame.
 */
#include "trakrender/frame_maker.h"

#include "platform/screen.h"

FrameMaker StartFrameMaker(int scale) {
  FrameMaker maker;
  maker.scale = scale;
  ExpandPalette(PaletteEntries(), maker.rgb8);
  if (scale == 2) maker.half = StartHalfSizer(maker.rgb8);
  return maker;
}

const Picture& TakeFrame(FrameMaker& maker) {
  Picture& whole = maker.scale == 2 ? maker.screen : maker.frame;
  whole.width = kScreenWidth;
  whole.height = kScreenHeight;
  whole.pixels.assign(ScreenPixels(), ScreenPixels() + kScreenBytes);
  if (maker.scale == 2) HalveScreen(maker.screen, maker.half, maker.frame);
  return maker.frame;
}
