// A web page opened in headless Chromium, for tests: the browser started
// once, in a network namespace of its own (no network at all), and driven
// over its DevTools pipe: open a page, run an expression in it, press keys,
// click, read the canvas back and list every request the browser made.
#pragma once

#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/harness/temp_folder.h"

struct Browser {
  pid_t pid = -1;
  int toBrowser = -1;    // commands, each ended by a NUL
  int fromBrowser = -1;  // answers and events, each ended by a NUL
  std::string received;  // read and not yet taken
  std::string session;   // the page's DevTools session
  int nextId = 1;
  std::vector<nlohmann::json> events;  // every event seen, in order
  TempFolder profile;
};

// Starts the browser with one empty page; false with why (no chromium, no
// network namespace to be had, no answer).
bool StartBrowser(Browser* browser, std::string* why);
// Ends it and waits for it.
void StopBrowser(Browser* browser);

// Sends a DevTools command to the page (or, with onPage false, to the
// browser) and waits for its answer: the result, or null with why on an
// error or after 30 seconds.
nlohmann::json SendCommand(Browser& browser, const std::string& method, const nlohmann::json& params,
                           std::string* why, bool onPage = true);

// Opens the url and waits until the document has loaded.
bool OpenUrl(Browser& browser, const std::string& url, std::string* why);
// The value of a JavaScript expression in the page (a promise is awaited);
// null with why when it throws.
nlohmann::json Evaluate(Browser& browser, const std::string& expression, std::string* why);
// Waits up to `seconds` until the expression is true in the page.
bool WaitFor(Browser& browser, const std::string& expression, std::string* why, double seconds = 10);

// A key pressed and let go, named as the page's KeyboardEvent.key names it
// (" ", "+", "ArrowUp", "Tab", "F5", "7").
void PressKey(Browser& browser, const std::string& key);
// A click of the left mouse button at the page's point (x, y), in CSS pixels.
void ClickAt(Browser& browser, double x, double y);

// The canvas's pixels as red, green, blue row by row (its toDataURL PNG
// decoded); empty with why when it cannot be read.
std::vector<uint8_t> CanvasPixels(Browser& browser, const std::string& canvasId, int* width, int* height,
                                  std::string* why);

// The URLs of every request the page's network layer was asked for.
std::vector<std::string> RequestedUrls(const Browser& browser);
// Whether the request for the url failed as the page's Content-Security-
// Policy blocked it, before anything was sent.
bool BlockedByPolicy(const Browser& browser, const std::string& url);
