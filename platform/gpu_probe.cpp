#include "platform/gpu_probe.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/child_process.h"
#include "platform/screen.h"

extern char** environ;

namespace {

// The probe's answers as exit codes; any other ending means no GPU.
constexpr int kFoundGpu = 71;
constexpr int kFoundNoGpu = 70;
// A GL driver starts in well under a second; a probe still busy after this
// long is taken as hung.
constexpr auto kProbeTimeLimit = std::chrono::seconds(5);
constexpr auto kProbePollInterval = std::chrono::milliseconds(5);

// GL drivers that draw on the CPU: their frames cost the CPU what a GPU does
// for free, so the window surface serves better.
constexpr const char* kSoftwareGlDrivers[] = {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe",
                                              "basic render driver"};

// --- In the probe. ---

// Makes a hidden window and the renderer the presenter would make for it
// (with its streaming texture), and tells whether that renderer runs on a GPU.
bool RendererHasGpu() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  SDL_Window* window = SDL_CreateWindow("gpu probe", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
  if (window == nullptr) return false;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer == nullptr) return false;
  if (SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                        kScreenHeight) == nullptr)
    return false;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if ((info.flags & SDL_RENDERER_ACCELERATED) == 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0) return false;
  if (std::strncmp(info.name, "opengl", 6) != 0) return true;
  std::string driver = GlDriverName();
  return std::none_of(std::begin(kSoftwareGlDrivers), std::end(kSoftwareGlDrivers),
                      [&](const char* soft) { return driver.find(soft) != std::string::npos; });
}

// Started as the probe, the program answers and ends here, before main: no
// file of its own is touched, no exit handler runs. The variable holds the
// asking parent's process id; one left over in the user's environment names
// another process and is dropped.
void AnswerIfProbe() {
  const char* asker = std::getenv(kGpuProbeVariable);
  if (asker == nullptr) return;
  const pid_t parent = static_cast<pid_t>(std::atol(asker));
  if (parent != getppid()) {
    unsetenv(kGpuProbeVariable);
    return;
  }
  // The probe ends with the program that asked.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(kFoundNoGpu);
  _exit(RendererHasGpu() ? kFoundGpu : kFoundNoGpu);
}

struct ProbeAtStart {
  ProbeAtStart() { AnswerIfProbe(); }
} probeAtStart;

// --- In the program that asks. ---

// The program's environment with the probe's variable naming this process.
std::vector<char*> ProbeEnvironment(std::string* setting) {
  *setting = std::string(kGpuProbeVariable) + "=" + std::to_string(getpid());
  const std::size_t nameLength = std::strlen(kGpuProbeVariable);
  std::vector<char*> environment;
  for (char** entry = environ; *entry != nullptr; ++entry)
    if (std::strncmp(*entry, kGpuProbeVariable, nameLength) != 0 || (*entry)[nameLength] != '=')
      environment.push_back(*entry);
  environment.push_back(setting->data());
  environment.push_back(nullptr);
  return environment;
}

// The probe's exit code; -1 when it ended otherwise, could not be waited
// for, or was still running at the time limit (then it is killed).
int ProbeAnswer(pid_t probe) {
  const auto deadline = std::chrono::steady_clock::now() + kProbeTimeLimit;
  int status = 0;
  for (;;) {
    pid_t ended = waitpid(probe, &status, WNOHANG);
    if (ended == probe) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (ended < 0 && errno != EINTR) return -1;
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(kProbePollInterval);
  }
  kill(probe, SIGKILL);
  while (waitpid(probe, &status, 0) < 0 && errno == EINTR) {
  }
  return -1;
}

}  // namespace

bool RendererWouldUseGpu() {
  std::string setting;
  std::vector<char*> environment = ProbeEnvironment(&setting);
  char name[] = "trak-gpu-probe";
  char* argv[] = {name, nullptr};

  // Nothing to read, nothing to print on the program's standard output.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  StartChildWithDefaultSignals(&attributes);

  pid_t probe = 0;
  int failed = posix_spawn(&probe, "/proc/self/exe", &actions, &attributes, argv, environment.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0 && ProbeAnswer(probe) == kFoundGpu;
}

std::string GlDriverName() {
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
  std::string driver = name != nullptr ? reinterpret_cast<const char*>(name) : "";
  for (char& c : driver) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return driver;
}
