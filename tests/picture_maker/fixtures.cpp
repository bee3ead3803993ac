/*
 * Builds small pictures in memory, encodes them through libpng and libjpeg, moves whole files in
 * and out of byte vectors, and runs child programs with their output captured. A TestPicture goes
 * from UniformPicture, perhaps through SetPixel, into WritePng or WriteJpeg, and a child started
 * by RunCommand can then read the file from its working folder. RunCommand empties both output
 * pipes before it collects the exit status. A file that cannot be opened for writing throws, while
 * a program that cannot be started is reported in the RunResult.
 */
#include "tests/picture_maker/fixtures.h"

#include <dirent.h>
#include <fcntl.h>
#include <jpeglib.h>
#include <png.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

// POSIX leaves this declaration to the program; RunCommand copies the inherited entries from it.
extern char** environ;

TestPicture UniformPicture(int width, int height, std::array<uint8_t, 3> rgb) {
  TestPicture picture;
  picture.width = width;
  picture.height = height;
  picture.channels = 3;
  picture.samples.resize(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < picture.samples.size(); ++i) picture.samples[i] = rgb[i % 3];
  return picture;
}

// Samples lie interleaved, row by row: with width 4 and 3 channels, pixel (1, 2) starts at (2 * 4
// + 1) * 3 = 27. Nothing is checked, so x and y must lie inside the picture and sample must hold
// at least one value per channel.
void SetPixel(TestPicture* picture, int x, int y, const std::vector<uint8_t>& sample) {
  size_t at = (static_cast<size_t>(y) * picture->width + x) * picture->channels;
  for (int c = 0; c < picture->channels; ++c) picture->samples[at + c] = sample[c];
}

void WritePng(const std::string& path, const TestPicture& picture, PngKind kind) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  // Indexed by the channel count, 1 to 4; entry 0 only fills the unused place.
  static const int kColourTypes[] = {0, PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_RGB,
                                     PNG_COLOR_TYPE_RGB_ALPHA};
  std::vector<uint8_t> bytes;
  int rowBytes = 0;
  if (kind == PngKind::kPaletted) {
    // Each distinct RGB colour becomes a palette entry (at most 256).
    if (picture.channels != 3) throw std::runtime_error("paletted fixtures are RGB");
    // Entries stand in order of first appearance, so the pixels red, blue, red give the palette
    // red, blue and the indices 0, 1, 0.
    std::vector<png_color> colours;
    for (size_t i = 0; i < picture.samples.size(); i += 3) {
      png_color colour = {picture.samples[i], picture.samples[i + 1], picture.samples[i + 2]};
      auto found = std::find_if(colours.begin(), colours.end(), [&](const png_color& c) {
        return c.red == colour.red && c.green == colour.green && c.blue == colour.blue;
      });
      if (found == colours.end()) colours.push_back(colour);
      // Searched again because push_back may have moved the vector's storage, which would leave
      // the earlier iterator invalid.
      bytes.push_back(static_cast<uint8_t>(std::find_if(colours.begin(), colours.end(), [&](const png_color& c) {
                                              return c.red == colour.red && c.green == colour.green &&
                                                     c.blue == colour.blue;
                                            }) - colours.begin()));
    }
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    rowBytes = picture.width;
  } else {
    bool sixteen = kind == PngKind::kDirect16;
    for (uint8_t sample : picture.samples) {
      bytes.push_back(sample);
      if (sixteen) bytes.push_back(sample);  // v * 257, big-endian
    }
    png_set_IHDR(png, info, picture.width, picture.height, sixteen ? 16 : 8, kColourTypes[picture.channels],
                 kind == PngKind::kInterlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Bytes, not samples: a 16-bit RGBA row of 10 pixels takes 10 * 4 * 2 = 80.
    rowBytes = picture.width * picture.channels * (sixteen ? 2 : 1);
  }
  // The rows point into bytes, which must not grow from here until the image is written.
  std::vector<png_bytep> rows(picture.height);
  for (int y = 0; y < picture.height; ++y) rows[y] = &bytes[static_cast<size_t>(y) * rowBytes];
  png_write_info(png, info);
  // Given all rows at once, libpng makes the Adam7 passes itself, so interlaced pictures need no
  // loop here.
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

void WriteJpeg(const std::string& path, const TestPicture& picture, int quality, bool cmyk,
               const std::vector<JpegScan>& scans) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("cannot write " + path);
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  // The error handler has to be in place before jpeg_create_compress, which may already report
  // through it.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = picture.width;
  info.image_height = picture.height;
  std::vector<uint8_t> bytes;
  if (cmyk) {
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    if (picture.channels == 4) bytes = picture.samples;
    // Runs for RGB pictures only; a 4-channel picture was copied as it stands. The pixel 90, 160,
    // 70 becomes 90, 160, 70, 255.
    for (size_t i = 0; picture.channels == 3 && i < picture.samples.size(); i += 3) {
      // No black ink; the stored values are inverted: 255 = no ink.
      bytes.push_back(picture.samples[i]);
      bytes.push_back(picture.samples[i + 1]);
      bytes.push_back(picture.samples[i + 2]);
      bytes.push_back(255);
    }
  } else {
    info.input_components = picture.channels;
    info.in_color_space = picture.channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
    bytes = picture.samples;
  }
  // The defaults depend on the input colour space, so that is set first. They also reset the
  // quality and the scan list, so both of those must follow.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  // libjpeg keeps only a pointer to this list, so it has to live until the compression is
  // finished.
  std::vector<jpeg_scan_info> scanInfo;
  for (const JpegScan& scan : scans)
    scanInfo.push_back({scan.componentCount,
                        {scan.components[0], scan.components[1], scan.components[2], scan.components[3]},
                        scan.firstCoefficient, scan.lastCoefficient, scan.approximationHigh, scan.approximationLow});
  if (!scanInfo.empty()) {
    info.scan_info = scanInfo.data();
    info.num_scans = static_cast<int>(scanInfo.size());
  }
  jpeg_start_compress(&info, TRUE);
  const int rowBytes = picture.width * info.input_components;
  // jpeg_write_scanlines advances next_scanline, which both ends the loop and picks the row.
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = &bytes[static_cast<size_t>(info.next_scanline) * rowBytes];
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(file);
}

// A file that cannot be opened gives an empty vector, just like an empty file, so callers check
// the size.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The stream remembers a failed open, so this one test covers opening as well as writing.
  if (!out) throw std::runtime_error("cannot write " + path);
}

// lstat does not follow links, so a symbolic link counts as existing even when its target is gone.
bool FileExists(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

// Sets the mode to 0755, replacing the old one; on a folder the execute bits let others enter and
// the read bits let them list it.
void OpenToOthers(const TempFolder& folder) {
  std::filesystem::permissions(folder.path, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                                std::filesystem::perms::others_exec);
}

ShownPalette LoadShownPalette(const std::string& path) {
  std::vector<uint8_t> bytes = ReadBytes(path);
  if (bytes.size() != 768) throw std::runtime_error("palette " + path + " is not 768 bytes");
  ShownPalette palette;
  // The top two bits are repeated at the bottom so that the full range is reached: 0 stays 0, 32
  // becomes 130 and 63 becomes 252 | 3 = 255.
  for (int i = 0; i < 768; ++i) palette[i / 3][i % 3] = (bytes[i] << 2) | (bytes[i] >> 4);
  return palette;
}

std::string PalettePath() { return std::string(TRAK_PROGRAM_DIR) + "/TRAKO.PAL"; }
std::string TrakpicPath() { return TRAKPIC_PATH; }

namespace {

// Makes one read of at most 4096 bytes. An empty result means end of file or a read error, and
// RunCommand then closes that pipe.
std::string DrainInto(int fd, std::string* text) {
  char buffer[4096];
  ssize_t count = read(fd, buffer, sizeof buffer);
  if (count > 0) text->append(buffer, static_cast<size_t>(count));
  return count > 0 ? "more" : "";
}

}  // namespace

// Without root no change of user is needed; with root, RunCommand relies on setpriv at this path.
bool CanRunAsNobody() { return geteuid() != 0 || access("/usr/bin/setpriv", X_OK) == 0; }

RunResult RunCommand(const std::vector<std::string>& argv, const std::string& folder,
              const std::vector<std::string>& extraEnvironment, bool asNobody) {
  std::vector<std::string> command;
  // Only root can switch user, so other users run the command as themselves. Clearing the groups
  // keeps root's supplementary groups from still granting access.
  if (asNobody && geteuid() == 0)
    command = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
  command.insert(command.end(), argv.begin(), argv.end());
  // These pointers, and those in env, refer to strings owned by command and environment, so
  // neither vector may change before the spawn.
  std::vector<char*> args;
  for (std::string& word : command) args.push_back(word.data());
  args.push_back(nullptr);
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.push_back(*entry);
  for (const std::string& entry : extraEnvironment) environment.push_back(entry);
  std::vector<char*> env;
  for (std::string& entry : environment) env.push_back(entry.data());
  env.push_back(nullptr);

  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  posix_spawn_file_actions_addclose(&actions, outPipe[0]);
  posix_spawn_file_actions_addclose(&actions, errPipe[0]);
  // The child changes folder by itself, so the test process stays where it is.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t child = 0;
  // The error comes back as the return value, not in errno, hence strerror(failed) below.
  int failed = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its copies of the write ends, or the reads below would never see end
  // of file and the loop would not finish.
  close(outPipe[1]);
  close(errPipe[1]);
  RunResult result;
  if (failed != 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    result.err = std::string("cannot start ") + args[0] + ": " + std::strerror(failed);
    return result;
  }
  // Both pipes are watched together: a child blocked on a full error pipe would never end its
  // output, and reading one pipe to its end first would hang.
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  int open = 2;
  while (open > 0) {
    poll(fds, 2, -1);
    for (int i = 0; i < 2; ++i) {
      // poll skips a negative descriptor, which marks a pipe already closed. Any event counts,
      // since a hang-up with no data left must also lead to the read that finds the end.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      if (DrainInto(fds[i].fd, i == 0 ? &result.out : &result.err).empty()) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  // Waiting comes after draining, because a child stuck on a full pipe could not exit.
  waitpid(child, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}
