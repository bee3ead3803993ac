// Writes valid trip files of several shapes into a folder: the seed corpus
// of the trip reader's fuzzer. Usage: make_trip_corpus FOLDER
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/trip/trip_file.h"
#include "tests/support/trip_fixtures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  std::filesystem::create_directories(folder);

  // Segments run from 1 to 5000, a full track, and notes may outnumber them, as in 7 and 50. The
  // background names range from empty to the 12 characters of ABCDEFGH.EXE.
  struct Shape {
    int segments, notes;
    const char* background;
  } shapes[] = {
      {1, 0, "MAPA.EXE"},    {1, 1, "MAPA.EXE"},     {2, 0, "MAPA.EXE"},      {19, 2, "MAPA.EXE"},
      {20, 1, "MAPA.EXE"},   {100, 10, "HORY.EXE"},  {5000, 50, "MAPA.EXE"},  {3, 3, "ABCDEFGH.EXE"},
      {1, 0, ""},            {7, 50, "M"},
  };
  int written = 0;
  for (const Shape& shape : shapes) {
    TripDocument trip = MakeTrip(shape.segments, shape.notes);
    trip.backgroundName = shape.background;
    // The running number keeps shapes with equal counts apart: the two with 1 segment and no notes
    // become trip_1_0_0.TRP and trip_1_0_8.TRP.
    std::string name = folder + "/trip_" + std::to_string(shape.segments) + "_" + std::to_string(shape.notes) +
                       "_" + std::to_string(written) + ".TRP";
    // The first failure ends the run with 1; files written before it stay in the folder.
    if (!WriteTripFile(trip, name)) {
      std::fprintf(stderr, "cannot write %s\n", name.c_str());
      return 1;
    }
    ++written;
  }
  std::printf("%d trip files in %s\n", written, folder.c_str());
  return 0;
}
