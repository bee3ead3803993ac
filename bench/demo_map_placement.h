// Where the demo map lies, as its background program records it: the
// benchmarks of trakgpx put their rides and trips over it.
#pragma once

#include "support/georeference/georeference.h"

inline Georeference DemoMapPlacement() {
  Georeference g;
  g.bounds = GeoBounds{48.52, 18.90, 48.6787, 19.22};
  g.pictureWidth = 1600;
  g.pictureHeight = 1200;
  g.width = 1024;
  g.height = 768;
  return g;
}
