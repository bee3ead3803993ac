/*
 * Drives a browser process by JSON messages over two pipes, one command at a time. StartBrowser
 * has to come first: it makes the pipes, spawns the process and stores the session that page
 * commands carry. SendCommand writes a command and reads until the answer with its id arrives,
 * putting the events it meets into browser.events; the page helpers all go through it. The request
 * queries look only at that list, so they know no event that came after the last command's answer
 * was read. StopBrowser ends the process and closes the pipes.
 */
#include "tests/render/browser_page.h"

#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

using nlohmann::json;

namespace {

constexpr int kAnswerSeconds = 30;

// The browser's own switches: headless, no sandbox of its own (the tests
// run as root in CI), nothing fetched in the background, the window the
// page's 1024 x 768 canvas and its controls fit in.
const std::vector<std::string> kBrowserSwitches = {
    "--headless",
    "--no-sandbox",
    "--disable-gpu",
    "--remote-debugging-pipe",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--window-size=1024,820",
};

// A pipe may take only part of the bytes, so the loop goes on from where the last write ended; a
// write broken off by a signal is tried again.
bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

// The next message from the browser, waiting up to the deadline.
bool ReadMessage(Browser& browser, std::chrono::steady_clock::time_point deadline, json* message) {
  while (true) {
    // Messages already received are handed out before the deadline is looked at. One read can
    // bring several messages or only a part of one, so the rest stays in the buffer.
    const std::size_t end = browser.received.find('\0');
    if (end != std::string::npos) {
      *message = json::parse(browser.received.substr(0, end), nullptr, false);
      browser.received.erase(0, end + 1);
      return true;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd waiting{browser.fromBrowser, POLLIN, 0};
    // A timeout or an interrupting signal only leads back to the check of the time left, which
    // ends the wait.
    if (poll(&waiting, 1, static_cast<int>(left.count())) <= 0) continue;
    char chunk[65536];
    const ssize_t got = read(browser.fromBrowser, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    // A read of 0 bytes means the browser's end is closed, so there is no use in waiting for the
    // deadline.
    if (got <= 0) return false;
    browser.received.append(chunk, static_cast<std::size_t>(got));
  }
}

// A pipe end moved above the descriptors the child's 3 and 4 are made from.
int HighDescriptor(int fd) {
  // Were a pipe end itself 3 or 4, making the child's 3 could overwrite the end still needed for
  // its 4. Descriptors from 10 up cannot collide. They also close on exec, so the browser keeps
  // only the copies made by dup2, which do not inherit that flag.
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 10);
  close(fd);
  return moved;
}

std::vector<uint8_t> DecodeRgbPng(const std::vector<uint8_t>& bytes, int* width, int* height, std::string* why) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    *why = std::string("the canvas is no PNG: ") + image.message;
    return {};
  }
  image.format = PNG_FORMAT_RGB;
  // The size follows from the format, so the format has to be set first: 3 bytes a pixel, 2359296
  // for 1024 x 768.
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    *why = std::string("the canvas cannot be decoded: ") + image.message;
    return {};
  }
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  return pixels;
}

// Each character adds 6 bits, and a byte leaves as soon as 8 are waiting. "TW" is 19 and 22: 19 *
// 64 + 22 = 1238 in 12 bits, shifted right by 4 gives 77, with 4 bits left over. Older bits stay
// in the group, but the cast to 8 bits cuts them off. Padding and other foreign characters are
// skipped.
std::vector<uint8_t> FromBase64(const std::string& text) {
  std::vector<uint8_t> bytes;
  uint32_t group = 0;
  int bits = 0;
  for (char c : text) {
    int value = -1;
    if (c >= 'A' && c <= 'Z') value = c - 'A';
    if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
    if (c >= '0' && c <= '9') value = c - '0' + 52;
    if (c == '+') value = 62;
    if (c == '/') value = 63;
    if (value < 0) continue;
    group = (group << 6) | static_cast<uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<uint8_t>(group >> bits));
    }
  }
  return bytes;
}

}  // namespace

bool StartBrowser(Browser* browser, std::string* why) {
  int commands[2], answers[2];
  if (pipe(commands) != 0 || pipe(answers) != 0) {
    *why = std::string("no pipe: ") + std::strerror(errno);
    return false;
  }
  const int commandsRead = HighDescriptor(commands[0]);
  browser->toBrowser = HighDescriptor(commands[1]);
  browser->fromBrowser = HighDescriptor(answers[0]);
  const int answersWrite = HighDescriptor(answers[1]);

  // unshare gives the browser a network namespace of its own: not even the
  // loopback is up in it, so nothing the page asked for could go anywhere.
  // Where the machine allows no such namespace (a container without user
  // namespaces), the browser runs as it is: the page's own policy, which the
  // tests check request by request, still lets nothing out.
  static const bool ownNetwork = std::system("unshare --map-root-user --net true > /dev/null 2>&1") == 0;
  std::vector<std::string> arguments = {"unshare", "--map-root-user", "--net", "chromium"};
  if (!ownNetwork) arguments = {"chromium"};
  arguments.insert(arguments.end(), kBrowserSwitches.begin(), kBrowserSwitches.end());
  arguments.push_back("--user-data-dir=" + browser->profile.path.string());
  arguments.push_back("about:blank");
  std::vector<char*> argv;
  // The pointers lead into the strings themselves, so arguments must not change from here until
  // the spawn.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  const std::string log = (browser->profile.path / "browser.log").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // With --remote-debugging-pipe Chromium reads its commands from descriptor 3 and writes answers
  // and events to 4.
  posix_spawn_file_actions_adddup2(&actions, commandsRead, 3);
  posix_spawn_file_actions_adddup2(&actions, answersWrite, 4);
  const int spawned = posix_spawnp(&browser->pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The child has its own copies now. If this process kept the writing end of the answers open, a
  // browser that died would never show as end of file.
  close(commandsRead);
  close(answersWrite);
  // posix_spawnp returns the error number itself, and pid goes back to -1 so that StopBrowser
  // waits for no process.
  if (spawned != 0) {
    *why = std::string("cannot run ") + argv[0] + ": " + std::strerror(spawned);
    browser->pid = -1;
    return false;
  }

  const json target = SendCommand(*browser, "Target.createTarget", {{"url", "about:blank"}}, why, false);
  if (target.is_null()) {
    *why = "the browser did not answer (" + *why + "); its log is " + log;
    return false;
  }
  // A flattened session shares the one pipe: page commands differ only by the sessionId that
  // SendCommand adds.
  const json attached = SendCommand(*browser, "Target.attachToTarget",
                                    {{"targetId", target["targetId"]}, {"flatten", true}}, why, false);
  if (attached.is_null()) return false;
  browser->session = attached["sessionId"];
  // Events come only from enabled domains, so Network is switched on before any url is opened.
  for (const char* domain : {"Page.enable", "Network.enable", "Runtime.enable"})
    if (SendCommand(*browser, domain, json::object(), why).is_null()) return false;
  return true;
}

void StopBrowser(Browser* browser) {
  if (browser->pid > 0) {
    std::string why;
    SendCommand(*browser, "Browser.close", json::object(), &why, false);
    int status = 0;
    for (int tries = 0; tries < 100 && waitpid(browser->pid, &status, WNOHANG) == 0; ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Reached after at most 100 waits of 50 ms, about 5 seconds. If the loop has already reaped
    // the process, this call gives -1 and not 0, so only one still running is killed.
    if (waitpid(browser->pid, &status, WNOHANG) == 0) {
      kill(browser->pid, SIGKILL);
      waitpid(browser->pid, &status, 0);
    }
    browser->pid = -1;
  }
  for (int* fd : {&browser->toBrowser, &browser->fromBrowser}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

json SendCommand(Browser& browser, const std::string& method, const json& params, std::string* why, bool onPage) {
  const int id = browser.nextId++;
  json command = {{"id", id}, {"method", method}, {"params", params}};
  if (onPage) command["sessionId"] = browser.session;
  if (!WriteAll(browser.toBrowser, command.dump() + std::string(1, '\0'))) {
    *why = method + ": the browser is gone";
    return nullptr;
  }
  // Set once for the whole wait, so events arriving in between do not prolong it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kAnswerSeconds);
  json message;
  while (ReadMessage(browser, deadline, &message)) {
    if (message.contains("method")) {
      browser.events.push_back(message);
      continue;
    }
    // Passes over late answers to earlier commands that ran out of time, and messages that did not
    // parse, which have no members.
    if (!message.contains("id") || message["id"] != id) continue;
    if (message.contains("error")) {
      *why = method + ": " + message["error"].dump();
      return nullptr;
    }
    // A command with nothing to tell answers with an empty object, which is not null, so callers
    // can take null as failure.
    return message["result"];
  }
  *why = method + ": no answer";
  return nullptr;
}

bool OpenUrl(Browser& browser, const std::string& url, std::string* why) {
  if (SendCommand(browser, "Page.navigate", {{"url", url}}, why).is_null()) return false;
  return WaitFor(browser, "document.readyState === 'complete' && location.href === " + json(url).dump(), why);
}

json Evaluate(Browser& browser, const std::string& expression, std::string* why) {
  const json answer = SendCommand(
      browser, "Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}, {"awaitPromise", true}}, why);
  if (answer.is_null()) return nullptr;
  if (answer.contains("exceptionDetails")) {
    *why = expression + " threw " + answer["exceptionDetails"].dump();
    return nullptr;
  }
  // An undefined result carries no value and becomes null, as a JavaScript null does, so null
  // alone does not prove a failure.
  return answer["result"].contains("value") ? answer["result"]["value"] : json(nullptr);
}

bool WaitFor(Browser& browser, const std::string& expression, std::string* why, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
  while (std::chrono::steady_clock::now() < deadline) {
    // An expression that throws gives null and is simply tried again, which carries the wait over
    // a page still loading.
    const json value = Evaluate(browser, "Boolean(" + expression + ")", why);
    if (value == true) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  *why = "still not true after " + std::to_string(seconds) + " s: " + expression;
  return false;
}

void PressKey(Browser& browser, const std::string& key) {
  // Virtual key codes of the keys that have no text of their own.
  const std::vector<std::pair<std::string, int>> kNamedKeys = {
      {"ArrowLeft", 37}, {"ArrowUp", 38}, {"ArrowRight", 39}, {"ArrowDown", 40},
      {"Tab", 9},        {"F5", 116},     {"F6", 117},
  };
  json down = {{"type", "keyDown"}, {"key", key}};
  for (const auto& [name, code] : kNamedKeys)
    if (name == key) down = {{"type", "rawKeyDown"}, {"key", key}, {"code", key}, {"windowsVirtualKeyCode", code}};
  // Keys outside the table type their own name as text; "7" sends the text 7, while "ArrowUp" goes
  // as code 38 without any.
  if (down["type"] == "keyDown") down["text"] = key;
  std::string why;
  SendCommand(browser, "Input.dispatchKeyEvent", down, &why);
  json up = down;
  up["type"] = "keyUp";
  up.erase("text");
  SendCommand(browser, "Input.dispatchKeyEvent", up, &why);
}

void ClickAt(Browser& browser, double x, double y) {
  std::string why;
  for (const char* type : {"mousePressed", "mouseReleased"})
    SendCommand(browser, "Input.dispatchMouseEvent",
                {{"type", type}, {"x", x}, {"y", y}, {"button", "left"}, {"clickCount", 1}}, &why);
}

std::vector<uint8_t> CanvasPixels(Browser& browser, const std::string& canvasId, int* width, int* height,
                                  std::string* why) {
  const json url =
      Evaluate(browser, "document.getElementById(" + json(canvasId).dump() + ").toDataURL('image/png')", why);
  const std::string prefix = "data:image/png;base64,";
  // A missing canvas throws in the page and arrives as null, with why already filled; a canvas of
  // no size gives "data:," and fails the prefix test.
  if (!url.is_string() || url.get<std::string>().rfind(prefix, 0) != 0) {
    if (why->empty()) *why = "the canvas gave no PNG";
    return {};
  }
  return DecodeRgbPng(FromBase64(url.get<std::string>().substr(prefix.size())), width, height, why);
}

std::vector<std::string> RequestedUrls(const Browser& browser) {
  std::vector<std::string> urls;
  for (const json& event : browser.events)
    if (event["method"] == "Network.requestWillBeSent") urls.push_back(event["params"]["request"]["url"]);
  return urls;
}

bool BlockedByPolicy(const Browser& browser, const std::string& url) {
  std::vector<std::string> ids;
  for (const json& event : browser.events)
    if (event["method"] == "Network.requestWillBeSent" && event["params"]["request"]["url"] == url)
      ids.push_back(event["params"]["requestId"]);
  if (ids.empty()) return false;
  // Failure events name only the request id, hence the ids gathered first. Every request for the
  // url must have been blocked: two requests with one blocked give false, as does none at all.
  for (const std::string& id : ids) {
    bool blocked = false;
    for (const json& event : browser.events)
      blocked |= event["method"] == "Network.loadingFailed" && event["params"]["requestId"] == id &&
                 event["params"].value("blockedReason", "") == "csp";
    if (!blocked) return false;
  }
  return true;
}
