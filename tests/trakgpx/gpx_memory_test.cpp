// The GPX reader when memory runs out inside one of expat's handlers: the
// parse stops with one line, the parser is freed, and nothing unwinds
// through expat. A test program of its own, as it links the failing
// allocator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "tests/harness/failing_allocator.h"
#include "trakgpx/gpx_reader.h"

namespace {

TEST(GpxMemory, RunningOutInsideAHandlerStopsTheParseWithOneLine) {
  // An element of a 200 KB name: the handler that counts the names it meets
  // keeps a copy, past what may be allocated.
  const std::string gpx = "<?xml version=\"1.0\"?><gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\">"
                          "<" + std::string(200 * 1024, 'n') + "/><trk><trkseg>"
                          "<trkpt lat=\"48.1\" lon=\"17.1\"/><trkpt lat=\"48.2\" lon=\"17.2\"/></trkseg></trk></gpx>";
  GpxRide ride;
  std::string whyNot;
  failAllocationsAbove = 64 * 1024;
  const bool parsed = ParseGpx(gpx, GpxSelection{}, &ride, &whyNot);
  failAllocationsAbove = 0;
  EXPECT_FALSE(parsed);
  EXPECT_EQ(whyNot, "out of memory");
  // The same text parses once memory is there.
  EXPECT_TRUE(ParseGpx(gpx, GpxSelection{}, &ride, &whyNot)) << whyNot;
}

}  // namespace
