// libFuzzer target for the trip file reader: every input is written as a
// trip file in a private folder and read as both programs read it. The
// reader must never crash nor store beyond the document's capacities, and
// what it read must come back unchanged through the writer.
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "support/files/file_helpers.h"
#include "support/trip/trip_file.h"

namespace {

constexpr const char* kInputName = "FUZZ.TRP";
constexpr const char* kRewrittenName = "ZNOVA.TRP";

std::string folder;
TripDocument trip;
TripDocument again;

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

bool WriteInput(const uint8_t* data, size_t size) {
  int fd = open(kInputName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  return done == size;
}

// Most inputs name a background program that is not there, which stops the
// reader before the track. So the program the header names is made (three
// bytes, the third 255, as a background program starts) when it is a plain
// name, and the rest of the file gets read too.
bool MakeBackgroundProgram(const std::string& name) {
  if (!IsPlainFileName(name) || name == kInputName || name == kRewrittenName) return false;
  int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = write(fd, "# \xFF", 3) == 3;
  close(fd);
  return written;
}

bool WithinCapacities(const TripDocument& document) {
  return document.segmentCount >= 1 && document.segmentCount <= kMaxSegments && document.noteCount <= kMaxNotes &&
         document.backgroundName.size() <= 12 && document.description.size() <= 20 && document.text.size() <= 200;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A tmpfs folder where there is one: the writer syncs every file it makes.
  std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::filesystem::temp_directory_path().string();
  std::string pattern = base + "/trak-fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) std::abort();
  folder = pattern;
  std::atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!WriteInput(data, size)) std::abort();
  const std::string background = ReadTripHeader(kInputName).backgroundName;
  const bool made = MakeBackgroundProgram(background);

  trip = TripDocument{};
  const TripReadResult result = ReadTripFile(trip, kInputName);
  if (!WithinCapacities(trip)) __builtin_trap();
  // A picture program made for the input is found; the input itself is read.
  if ((made && !result.pictureFound) || !result.unreadable.empty()) __builtin_trap();

  if (result.pictureFound) {
    // What the reader made of the input is a trip the writer and reader agree on.
    if (!WriteTripFile(trip, kRewrittenName)) __builtin_trap();
    again = trip;
    const TripReadResult reread = ReadTripFile(again, kRewrittenName);
    // What the writer made is whole.
    if (!(again == trip) || !reread.damage.empty() || !reread.pictureFound) __builtin_trap();
    unlink(kRewrittenName);
  }
  if (made) unlink(background.c_str());
  return 0;
}
