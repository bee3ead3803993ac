// The replay as a web page, opened in headless Chromium with no network: at
// #element=N its canvas is trakrender's frame after N elements pixel for
// pixel, the player's keys, the buttons and the seek bar move the replay,
// and the page asks for nothing outside itself.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/harness/screen_text.h"
#include "tests/render/browser_page.h"
#include "tests/render/render_fixtures.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kElements = 40;

// A folder with the busy picture and the zigzag trip.
struct ZigzagFolder {
  TestFolder folder;
  ZigzagFolder() {
    WritePictureProgram(folder.path, "BUSY.EXE", BusyPicture());
    WriteTrip(folder, "ZIGZAG.TRP", ZigzagTrip(kElements, "BUSY.EXE"));
  }
};

void Render(const TestFolder& folder, const std::vector<std::string>& arguments) {
  const ProgramRun run = RunRender(folder, arguments);
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

std::string FrameFileName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%05d.png", number);
  return name;
}

// trakrender's frames of the trips, one an element: [n] is the screen after n
// elements.
std::vector<ScreenShot> FramesOf(const TestFolder& folder, const std::vector<std::string>& trips, bool panel) {
  std::string name;
  for (const std::string& trip : trips) name += fs::path(trip).stem().string() + "-";
  name += panel ? "with-panel" : "without-panel";
  std::vector<std::string> arguments = trips;
  arguments.insert(arguments.end(), {name + "/", "--elements-per-frame", "1", "--hold", "0"});
  if (panel) arguments.push_back("--panel");
  Render(folder, arguments);
  std::vector<ScreenShot> frames;
  for (int number = 1; fs::exists(folder.path / name / FrameFileName(number)); ++number)
    frames.push_back(ReadPicture(folder.path / name / FrameFileName(number)));
  return frames;
}

struct Page {
  Browser browser;
  Page() {
    std::string why;
    started = StartBrowser(&browser, &why);
    EXPECT_TRUE(started) << why;
  }
  ~Page() { StopBrowser(&browser); }
  bool started = false;
};

std::string UrlOf(const fs::path& page, const std::string& fragment = "") {
  return "file://" + fs::absolute(page).string() + fragment;
}

// Opens the page afresh (from an empty one) and waits for its first screen.
void OpenAfresh(Browser& browser, const std::string& url) {
  std::string why;
  ASSERT_TRUE(OpenUrl(browser, "about:blank", &why)) << why;
  ASSERT_TRUE(OpenUrl(browser, url, &why)) << why;
  ASSERT_TRUE(WaitFor(browser, "document.getElementById('screen').dataset.ready === 'yes'", &why)) << why;
}

std::string CanvasData(Browser& browser, const std::string& name) {
  std::string why;
  const json value = Evaluate(browser, "document.getElementById('screen').dataset." + name, &why);
  return value.is_string() ? value.get<std::string>() : "";
}

void WaitForFrame(Browser& browser, int count) {
  std::string why;
  ASSERT_TRUE(WaitFor(browser, "document.getElementById('screen').dataset.frame === '" + std::to_string(count) + "'",
                      &why))
      << why;
}

std::vector<uint8_t> Canvas(Browser& browser) {
  int width = 0, height = 0;
  std::string why;
  std::vector<uint8_t> rgb = CanvasPixels(browser, "screen", &width, &height, &why);
  EXPECT_EQ(width, 1024) << why;
  EXPECT_EQ(height, 768);
  return rgb;
}

// The pixels whose colour on the canvas is not the frame's, as (x, y).
std::vector<std::pair<int, int>> Differences(const std::vector<uint8_t>& rgb, const ScreenShot& frame) {
  std::vector<std::pair<int, int>> differing;
  if (rgb.size() != 3u * frame.width * frame.height) return {{-1, -1}};
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      const uint8_t* shown = &rgb[3 * (static_cast<std::size_t>(y) * frame.width + x)];
      const uint8_t* colour = &frame.palette[3 * static_cast<std::size_t>(frame.At(x, y))];
      if (!std::equal(shown, shown + 3, colour)) differing.emplace_back(x, y);
    }
  return differing;
}

std::string Describe(const std::vector<std::pair<int, int>>& differing) {
  if (differing.empty()) return "the same";
  return std::to_string(differing.size()) + " pixels differ, the first at " + std::to_string(differing[0].first) +
         ", " + std::to_string(differing[0].second);
}

// The canvas as a shot in the frame's palette: each colour as the first
// index that has it (the palette holds some colours twice).
ScreenShot CanvasShot(const std::vector<uint8_t>& rgb, const ScreenShot& like) {
  ScreenShot shot;
  shot.width = like.width;
  shot.height = like.height;
  shot.palette = like.palette;
  shot.indices.resize(rgb.size() / 3);
  for (std::size_t i = 0; i < shot.indices.size(); ++i)
    for (int index = 0; index < 256; ++index)
      if (std::equal(&rgb[3 * i], &rgb[3 * i] + 3, &like.palette[3 * index])) {
        shot.indices[i] = static_cast<uint8_t>(index);
        break;
      }
  return shot;
}

int FirstIndexOfColour(const ScreenShot& like, int index) {
  for (int first = 0; first < 256; ++first)
    if (std::equal(&like.palette[3 * first], &like.palette[3 * first] + 3, &like.palette[3 * index])) return first;
  return index;
}

// Whether the status line on the canvas shows the text at x (in colour 255).
bool StatusShows(Browser& browser, const ScreenShot& like, int x, const std::string& text) {
  return TextShownAt(CanvasShot(Canvas(browser), like), x, 10, text, FirstIndexOfColour(like, 255));
}

int ShownElement(Browser& browser) { return std::atoi(CanvasData(browser, "element").c_str()); }

void Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// Clicks the seek bar at a fraction of its width; the value it took.
int ClickSeekBar(Browser& browser, double fraction) {
  std::string why;
  const json box = json::parse(
      Evaluate(browser, "JSON.stringify(document.getElementById('seek').getBoundingClientRect())", &why)
          .get<std::string>());
  ClickAt(browser, box["left"].get<double>() + fraction * box["width"].get<double>(),
          box["top"].get<double>() + box["height"].get<double>() / 2);
  EXPECT_TRUE(WaitFor(browser, "document.getElementById('screen').dataset.frame !== undefined", &why)) << why;
  return std::atoi(CanvasData(browser, "frame").c_str());
}

void ClickButton(Browser& browser, const std::string& key) {
  std::string why;
  const json box = json::parse(Evaluate(browser,
                                        "JSON.stringify(document.querySelector('button[data-key=" + json(key).dump() +
                                            "]').getBoundingClientRect())",
                                        &why)
                                   .get<std::string>());
  ClickAt(browser, box["left"].get<double>() + box["width"].get<double>() / 2,
          box["top"].get<double>() + box["height"].get<double>() / 2);
}

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(RenderWebPage, AtElementNTheCanvasIsTrakrendersFrameAfterNElements) {
  ZigzagFolder zigzag;
  const TestFolder& folder = zigzag.folder;
  const ProgramRun run = RunRender(folder, {"ZIGZAG.TRP", "zigzag.html", "--panel"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "trakrender: zigzag.html made from ZIGZAG.TRP (40 elements, 1024 x 768)\n");
  EXPECT_EQ(ErrorsBesideProgress(run), "");
  Render(folder, {"ZIGZAG.TRP", "plain.html"});
  Render(folder, {"VYLET.TRP", "vylet.html", "--panel"});
  Render(folder, {"ZIGZAG.TRP", "end.png", "--panel"});
  const std::vector<ScreenShot> withPanel = FramesOf(folder, {"ZIGZAG.TRP"}, true);
  const std::vector<ScreenShot> withoutPanel = FramesOf(folder, {"ZIGZAG.TRP"}, false);
  ASSERT_EQ(withPanel.size(), kElements + 1u);
  ASSERT_EQ(withoutPanel.size(), kElements + 1u);
  const std::vector<ScreenShot> sample = FramesOf(folder, {"VYLET.TRP"}, true);
  ASSERT_EQ(sample.size(), 178u);
  const ScreenShot end = ReadPicture(folder.path / "end.png");

  struct FrameCase {
    const char* page;
    int element;
    const ScreenShot& frame;
  };
  // The notes come with elements 1, 4 and 20; the marker's box passes over
  // the second from element 5 on; the pass ends with element 40.
  const FrameCase cases[] = {
      {"zigzag.html", 0, withPanel[0]},      {"zigzag.html", 1, withPanel[1]},   {"zigzag.html", 4, withPanel[4]},
      {"zigzag.html", 5, withPanel[5]},      {"zigzag.html", 21, withPanel[21]}, {"zigzag.html", 39, withPanel[39]},
      {"zigzag.html", 40, withPanel[40]},    {"zigzag.html", 500, end},          {"plain.html", 0, withoutPanel[0]},
      {"plain.html", 5, withoutPanel[5]},    {"plain.html", 40, withoutPanel[40]},
      {"vylet.html", 100, sample[100]},      {"vylet.html", 177, sample[177]},
  };
  Page page;
  ASSERT_TRUE(page.started);
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(std::string(c.page) + "#element=" + std::to_string(c.element));
    OpenAfresh(page.browser, UrlOf(folder.path / c.page, "#element=" + std::to_string(c.element)));
    EXPECT_EQ(CanvasData(page.browser, "held"), "yes");
    EXPECT_EQ(Describe(Differences(Canvas(page.browser), c.frame)), "the same");
  }
  // A new fragment in the same page holds its frame too.
  std::string why;
  ASSERT_TRUE(OpenUrl(page.browser, UrlOf(folder.path / "zigzag.html", "#element=7"), &why)) << why;
  WaitForFrame(page.browser, 7);
  EXPECT_EQ(Describe(Differences(Canvas(page.browser), withPanel[7])), "the same");
  // Without a fragment the replay runs from the bare picture at once.
  OpenAfresh(page.browser, UrlOf(folder.path / "zigzag.html"));
  EXPECT_EQ(CanvasData(page.browser, "held"), "no");
  EXPECT_TRUE(WaitFor(page.browser, "Number(document.getElementById('screen').dataset.element) > 5", &why)) << why;
}

TEST(RenderWebPage, ThePlayersKeysTheButtonsAndTheSeekBarMoveTheReplay) {
  ZigzagFolder zigzag;
  const TestFolder& folder = zigzag.folder;
  Render(folder, {"ZIGZAG.TRP", "zigzag.html", "--panel"});
  const std::vector<ScreenShot> withPanel = FramesOf(folder, {"ZIGZAG.TRP"}, true);
  const std::vector<ScreenShot> withoutPanel = FramesOf(folder, {"ZIGZAG.TRP"}, false);
  ASSERT_EQ(withPanel.size(), kElements + 1u);
  const ScreenShot& like = withPanel[0];
  Page page;
  ASSERT_TRUE(page.started);
  Browser& browser = page.browser;
  std::string why;
  OpenAfresh(browser, UrlOf(folder.path / "zigzag.html", "#element=10"));

  // Space pauses: the speed is 0 and the walk stays where it is.
  PressKey(browser, " ");
  EXPECT_EQ(CanvasData(browser, "held"), "no");
  EXPECT_TRUE(StatusShows(browser, like, 360, "Step: 0.00"));
  Pause(300);
  EXPECT_EQ(ShownElement(browser), 10);
  EXPECT_TRUE(StatusShows(browser, like, 110, "Cislo:10/40"));

  // + and - change the speed by a tenth; the arrows set it.
  const std::pair<std::string, std::string> speedKeys[] = {
      {"+", "Step: 0.10"},          {"-", "Step: 0.00"},          {"ArrowRight", "Step: 2.00"},
      {"ArrowLeft", "Step:-2.00"},  {"ArrowDown", "Step:-1.00"},  {"ArrowUp", "Step: 1.00"},
  };
  for (const auto& [key, shown] : speedKeys) {
    PressKey(browser, key);
    EXPECT_TRUE(StatusShows(browser, like, 360, shown)) << key;
  }
  // At speed 1 the walk goes forwards, at -1 backwards.
  const int forwardFrom = ShownElement(browser);
  EXPECT_TRUE(WaitFor(browser,
                      "(e => e > " + std::to_string(forwardFrom + 3) + " || e < " + std::to_string(forwardFrom) +
                          ")(Number(document.getElementById('screen').dataset.element))",
                      &why))
      << why;
  PressKey(browser, "ArrowDown");
  const int backFrom = ShownElement(browser);
  EXPECT_TRUE(WaitFor(browser,
                      "(e => e < " + std::to_string(backFrom - 3) + " || e > " + std::to_string(backFrom) +
                          ")(Number(document.getElementById('screen').dataset.element))",
                      &why))
      << why;

  // The digits jump: d to d x (40 div 10) + 2, 0 to the last element, the
  // grave accent to element 3; paused, the walk stays there.
  PressKey(browser, " ");
  const std::pair<std::string, int> jumps[] = {{"5", 22}, {"0", 40}, {"`", 3}, {"1", 6}};
  for (const auto& [key, element] : jumps) {
    PressKey(browser, key);
    EXPECT_EQ(ShownElement(browser), element) << key;
    EXPECT_TRUE(StatusShows(browser, like, 110, "Cislo:" + std::to_string(element) + "/40")) << key;
  }

  // The seek bar holds the frame after its elements: with the panel, and
  // after the Tab button without it.
  const int seeked = ClickSeekBar(browser, 0.75);
  EXPECT_NEAR(seeked, 30, 2);
  EXPECT_EQ(Describe(Differences(Canvas(browser), withPanel[seeked])), "the same");
  EXPECT_EQ(json(Evaluate(browser, "location.hash", &why)), "#element=" + std::to_string(seeked));
  ClickButton(browser, "Tab");
  EXPECT_FALSE(StatusShows(browser, like, 110, "Cislo:"));
  const int seekedPlain = ClickSeekBar(browser, 0.25);
  EXPECT_NEAR(seekedPlain, 10, 2);
  EXPECT_EQ(Describe(Differences(Canvas(browser), withoutPanel[seekedPlain])), "the same");
  PressKey(browser, "Tab");
  EXPECT_TRUE(StatusShows(browser, like, 110, "Cislo:"));

  // F6: the same frame without the ring, which is all that differs, there
  // and in the magnifier (which shows the last marker's ring).
  PressKey(browser, "F6");
  const int ringless = ClickSeekBar(browser, 0.5);
  const std::vector<std::pair<int, int>> differing = Differences(Canvas(browser), withPanel[ringless]);
  EXPECT_FALSE(differing.empty());
  const int markerX = 150 + 11 * (ringless - 2), markerY = ringless % 2 == 0 ? 380 : 392;
  int outside = 0;
  for (const auto& [x, y] : differing) {
    const bool nearMarker = (x - markerX) * (x - markerX) + (y - markerY) * (y - markerY) <= 15 * 15;
    const bool magnified = x >= 21 && x <= 100 && y >= 661 && y <= 740;
    outside += !nearMarker && !magnified;
  }
  EXPECT_EQ(outside, 0) << ringless << " " << Describe(differing);
  PressKey(browser, "F6");
  // F5: the route is not drawn; F5 again, it is.
  const int middleX = 150 + 11 * (10 - 2) + 5;  // element 10 runs from (238, 380) to (249, 392)
  const uint8_t routeColour = 220 + 10 % 8;
  PressKey(browser, "F5");
  ClickSeekBar(browser, 0.5);
  EXPECT_NE(CanvasShot(Canvas(browser), like).At(middleX, 386), FirstIndexOfColour(like, routeColour));
  PressKey(browser, "F5");
  ClickSeekBar(browser, 0.5);
  EXPECT_EQ(CanvasShot(Canvas(browser), like).At(middleX, 386), FirstIndexOfColour(like, routeColour));

  // The pause button is Space.
  ClickButton(browser, "ArrowUp");
  EXPECT_TRUE(StatusShows(browser, like, 360, "Step: 1.00"));
  ClickButton(browser, " ");
  EXPECT_TRUE(StatusShows(browser, like, 360, "Step: 0.00"));
}

TEST(RenderWebPage, SeveralTripsReplayOneAfterAnotherWithTheirOwnDetails) {
  constexpr int kFirst = kFirstElements, kSecond = kSecondElements;
  TwoTrips two;
  const TestFolder& folder = two.folder;
  const ProgramRun run = RunRender(folder, {"A.TRP", "B.TRP", "ab.html", "--panel"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "trakrender: ab.html made from A.TRP, B.TRP (54 elements of 2 trips, 1024 x 768)\n");
  Render(folder, {"A.TRP", "B.TRP", "plain.html"});
  const std::vector<ScreenShot> withPanel = FramesOf(folder, {"A.TRP", "B.TRP"}, true);
  const std::vector<ScreenShot> withoutPanel = FramesOf(folder, {"A.TRP", "B.TRP"}, false);
  ASSERT_EQ(withPanel.size(), kFirst + kSecond + 1u);
  ASSERT_EQ(withoutPanel.size(), kFirst + kSecond + 1u);
  const ScreenShot& like = withPanel[0];
  Page page;
  ASSERT_TRUE(page.started);
  Browser& browser = page.browser;
  std::string why;

  // Held frames on either side of where B begins, and at the end.
  const std::pair<const char*, int> held[] = {
      {"ab.html", 0},  {"ab.html", 29}, {"ab.html", 30}, {"ab.html", 31},    {"ab.html", 45},
      {"ab.html", 54}, {"plain.html", 30}, {"plain.html", 31}, {"plain.html", 54},
  };
  for (const auto& [name, element] : held) {
    SCOPED_TRACE(std::string(name) + "#element=" + std::to_string(element));
    OpenAfresh(browser, UrlOf(folder.path / name, "#element=" + std::to_string(element)));
    const ScreenShot& frame = std::string(name) == "ab.html" ? withPanel[element] : withoutPanel[element];
    EXPECT_EQ(Describe(Differences(Canvas(browser), frame)), "the same");
  }
  OpenAfresh(browser, UrlOf(folder.path / "ab.html", "#element=500"));
  EXPECT_EQ(Describe(Differences(Canvas(browser), withPanel[54])), "the same");
  EXPECT_EQ(json(Evaluate(browser, "document.getElementById('seek').max", &why)), "54");

  // The walk runs from A into B, whose details and status line then show,
  // and back into A.
  const int fileNameColour = FirstIndexOfColour(like, 237);
  const int detailsColour = FirstIndexOfColour(like, 55);
  auto walkUntil = [&](const std::string& test) {
    EXPECT_TRUE(WaitFor(browser, "(e => " + test + ")(Number(document.getElementById('screen').dataset.element))",
                        &why))
        << why;
    PressKey(browser, " ");
    return ShownElement(browser);
  };
  OpenAfresh(browser, UrlOf(folder.path / "ab.html", "#element=26"));
  PressKey(browser, "ArrowUp");
  const int inB = walkUntil("e >= 33");
  ASSERT_GT(inB, kFirst);
  ASSERT_LE(inB, kFirst + kSecond);
  ScreenShot shot = CanvasShot(Canvas(browser), like);
  EXPECT_TRUE(StatusShows(browser, like, 110, "Cislo:" + std::to_string(inB - kFirst) + "/24")) << inB;
  EXPECT_TRUE(TextShownAt(shot, 750, 10, "File_Name:B.TRP", fileNameColour));
  // The panel's border covers the first column of "Popis"; A's longer
  // description and text are gone, none of them showing past B's.
  EXPECT_TRUE(TextShownAt(shot, 18, 30, "opis: Most", detailsColour)) << ReadTextAt(shot, 18, 30, 10, detailsColour);
  EXPECT_TRUE(FindText(shot, "jazera", detailsColour).empty());
  EXPECT_TRUE(FindText(shot, "Vylet", detailsColour).empty());

  PressKey(browser, "ArrowDown");
  const int backInA = walkUntil("e <= 25");
  ASSERT_GE(backInA, 1);
  shot = CanvasShot(Canvas(browser), like);
  EXPECT_TRUE(StatusShows(browser, like, 110, "Cislo:" + std::to_string(backInA) + "/30")) << backInA;
  EXPECT_TRUE(TextShownAt(shot, 750, 10, "File_Name:A.TRP", fileNameColour));
  EXPECT_TRUE(TextShownAt(shot, 18, 30, "opis: Okolo jazera", detailsColour));

  // After B's last element the walk begins A again over the bare picture.
  OpenAfresh(browser, UrlOf(folder.path / "ab.html", "#element=52"));
  PressKey(browser, "ArrowUp");
  const int again = walkUntil("e >= 1 && e <= 10");
  shot = CanvasShot(Canvas(browser), like);
  EXPECT_TRUE(TextShownAt(shot, 750, 10, "File_Name:A.TRP", fileNameColour)) << again;
  // B's route, whose element 20 crosses x 364 at y 392, is not there.
  const int middleX = 150 + 11 * (20 - 2) + 5;
  EXPECT_EQ(shot.At(middleX, 392), withoutPanel[0].At(middleX, 392));
  EXPECT_NE(withPanel[54].At(middleX, 392), withoutPanel[0].At(middleX, 392));
}

TEST(RenderWebPage, NoRequestLeavesThePage) {
  ZigzagFolder zigzag;
  const TestFolder& folder = zigzag.folder;
  Render(folder, {"ZIGZAG.TRP", "zigzag.html", "--panel"});
  const std::string text = FileText(folder.path / "zigzag.html");
  // The policy allows no source of anything but the page's own script and style.
  const std::string policyStart =
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src 'sha256-";
  const std::string policyEnd = "='; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'\">";
  const std::size_t at = text.find(policyStart);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(text.find(policyEnd, at), at + policyStart.size() + 43);
  EXPECT_EQ(text.find("http:"), std::string::npos);
  EXPECT_EQ(text.find("https:"), std::string::npos);

  Page page;
  ASSERT_TRUE(page.started);
  Browser& browser = page.browser;
  const std::string url = UrlOf(folder.path / "zigzag.html");
  OpenAfresh(browser, url);
  std::string why;
  ASSERT_TRUE(WaitFor(browser, "Number(document.getElementById('screen').dataset.element) > 10", &why)) << why;
  // Nothing but the page itself was asked for.
  for (const std::string& requested : RequestedUrls(browser))
    EXPECT_TRUE(requested == url || requested == "about:blank") << requested;
  // What a script in it would try is refused by its policy, before it is sent.
  const std::pair<std::string, std::string> attempts[] = {
      {"fetch('http://127.0.0.1:9/trip').catch(() => 0)", "connect-src"},
      {"new Image().src = 'http://127.0.0.1:9/picture.png'", "img-src"},
      {"document.body.appendChild(Object.assign(document.createElement('script'), {textContent: 'window.ran = 1'}))",
       "script-src-elem"},
  };
  for (const auto& [attempt, directive] : attempts) {
    const json refused = Evaluate(browser,
                                  "new Promise(done => { document.addEventListener('securitypolicyviolation', "
                                  "event => done(event.effectiveDirective), {once: true}); " +
                                      attempt + "; })",
                                  &why);
    EXPECT_EQ(refused, directive) << attempt << " " << why;
  }
  EXPECT_EQ(Evaluate(browser, "window.ran === undefined", &why), true);
  for (const std::string& requested : RequestedUrls(browser)) {
    if (requested != url && requested != "about:blank") {
      EXPECT_TRUE(BlockedByPolicy(browser, requested)) << requested;
    }
  }
}

// A trip trakrender refuses gives no page, and says why in one line.
TEST(RenderWebPage, ARefusedTripGivesNoPage) {
  struct RefusedCase {
    const char* what;
    std::uintmax_t tripSize;  // 0: the trip is whole
    const char* removed;      // a file of the player taken away, or nullptr
    std::string line;
  };
  const RefusedCase cases[] = {
      {"cut in its route", 369 + 9 * 50, nullptr,
       "trakrender: the trip VYLET.TRP is damaged: it ends before its 177 route elements"},
      {"no icon, which the page's panel shows", 0, "TRAKPL_A.DAT",
       "trakrender: cannot read the player's icon TRAKPL_A.DAT in this folder: No such file or directory"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestFolder folder;
    if (c.tripSize > 0) fs::resize_file(folder.path / "VYLET.TRP", c.tripSize);
    if (c.removed != nullptr) fs::remove(folder.path / c.removed);
    const std::vector<std::string> before = FolderNames(folder.path);
    const ProgramRun run = RunRender(folder, {"VYLET.TRP", "vylet.html"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, c.line + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(FolderNames(folder.path), before);
  }
}

}  // namespace
