/*
 * Builds the whole page in memory and writes it to the target in one call. WriteWebPage has the
 * trips turned into JSON, and Page sets that between the style, the canvas and the controls on one
 * side and the script on the other. File names pass through Escaped on their way into the markup,
 * while the JSON, the button labels and the script go in as they are.
 */
#include "trakrender/web_page.h"

#include <vector>

#include "trakrender/web_page_data.h"
#include "trakrender/web_page_script.h"

namespace {

// The page scales the 1024 x 768 screen to the window, 4:3 and with crisp
// pixels, above one row of controls.
constexpr const char* kStyle =
    "html,body{margin:0;height:100%;background:#000;color:#ccc;font:14px sans-serif}"
    "body{display:flex;flex-direction:column;align-items:center}"
    "canvas{display:block;width:min(100vw,calc((100vh - 44px)*4/3));aspect-ratio:4/3;height:auto;"
    "image-rendering:pixelated;touch-action:manipulation}"
    "#controls{display:flex;flex-wrap:wrap;gap:4px;align-items:center;justify-content:center;padding:4px;"
    "width:min(100vw,calc((100vh - 44px)*4/3));box-sizing:border-box}"
    "button{background:#222;color:#ddd;border:1px solid #555;border-radius:3px;padding:4px 7px;font:inherit;"
    "touch-action:manipulation}"
    "button:active{background:#444}"
    "#seek{flex:1;min-width:120px}";

// The player's keys as buttons: the label, the key it stands for (a
// KeyboardEvent key name) and what it does.
struct KeyButton {
  // Goes into the page unescaped, as UTF-8 bytes, so it must already be valid HTML text.
  const char* label;
  const char* key;
  const char* title;
};
// The buttons stand in the page in this order, and Controls adds the digits after them.
constexpr KeyButton kKeyButtons[] = {
    {"\xe2\x86\x90", "ArrowLeft", "Left: speed -2"},  {"\xe2\x86\x93", "ArrowDown", "Down: speed -1"},
    {"\xe2\x9d\x9a\xe2\x9d\x9a", " ", "Space: pause (speed 0)"},
    {"\xe2\x86\x91", "ArrowUp", "Up: speed 1"},       {"\xe2\x86\x92", "ArrowRight", "Right: speed 2"},
    {"\xe2\x88\x92", "-", "-: speed - 0.1"},          {"+", "+", "+: speed + 0.1"},
    {"Tab", "Tab", "Tab: the panel on or off"},       {"F5", "F5", "F5: the route on or off"},
    {"F6", "F6", "F6: the ring on or off"},
};

// Works byte by byte: anything outside printable ASCII becomes a question mark, so a name with
// bytes above 126 cannot break the page's UTF-8. Apostrophes stay as they are, so the result fits
// element text and double-quoted attributes, not single-quoted ones.
std::string Escaped(const std::string& text) {
  std::string html;
  for (char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '&') html += "&amp;";
    else if (c == '<') html += "&lt;";
    else if (c == '>') html += "&gt;";
    else if (c == '"') html += "&quot;";
    else html += byte >= 32 && byte < 127 ? c : '?';
  }
  return html;
}

// The tabindex of -1 keeps the buttons out of the browser's Tab order; Tab is itself one of the
// player's keys here.
std::string Button(const std::string& label, const std::string& key, const std::string& title) {
  return "<button type=\"button\" tabindex=\"-1\" data-key=\"" + Escaped(key) + "\" title=\"" + Escaped(title) +
         "\">" + label + "</button>";
}

std::string Controls(int32_t elements) {
  std::string html = "<div id=\"controls\">";
  for (const KeyButton& button : kKeyButtons) html += Button(button.label, button.key, button.title);
  for (char digit = '0'; digit <= '9'; ++digit) {
    const std::string key(1, digit);
    html += Button(key, key, key + ": jump");
  }
  // The range runs over the elements of all trips together, with 0 for nothing drawn yet: trips of
  // 10 and 5 elements give 0 to 15.
  html += "<input id=\"seek\" type=\"range\" min=\"0\" max=\"" + std::to_string(elements) +
          "\" value=\"0\" aria-label=\"element\"></div>";
  return html;
}

// The trip's file name; with several, the first's and the last's.
std::string TitleOf(const TripSequence& sequence) {
  // Three trips from A.TRP to C.TRP give "A.TRP - C.TRP (3 trips)".
  const std::string first = sequence.trips.front()->fileName.str();
  if (sequence.trips.size() == 1) return first;
  return first + " - " + sequence.trips.back()->fileName.str() + " (" + std::to_string(sequence.trips.size()) +
         " trips)";
}

std::string Page(const TripSequence& sequence, const std::string& data) {
  // What is not named here falls to default-src and is refused. base-uri and form-action do not
  // fall back to it, so they are set on their own. The inline style element needs 'unsafe-inline'.
  // The policy sits in a double-quoted attribute, so it may hold single quotes only.
  const std::string policy = std::string("default-src 'none'; script-src ") + kWebPageScriptSource +
                             "; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'";
  const std::string title = Escaped(TitleOf(sequence));
  // The browser hashes the script element's exact text, so nothing, not even a line break, may
  // come between its tags and kWebPageScript. The JSON needs no escaping inside its own script
  // element: it is made of fixed keys, numbers and Base64, with file names and notes as character
  // codes, so it cannot hold a closing tag.
  return "<!DOCTYPE html>\n<html lang=\"sk\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"" + policy + "\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         // An icon of its own, so a browser that shows the page from a web
         // site does not ask the site for one.
         "<link rel=\"icon\" href=\"data:,\">\n"
         "<title>" + title + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n"
         "<canvas id=\"screen\" width=\"1024\" height=\"768\" aria-label=\"" + title + "\"></canvas>\n" +
         Controls(sequence.elements) + "\n<script type=\"application/json\" id=\"trip\">" + data + "</script>\n<script>" +
         kWebPageScript + "</script>\n</body>\n</html>\n";
}

}  // namespace

bool WriteWebPage(const RenderRequest& request, const TripSequence& sequence, const OutputTarget& target,
                  std::string* summary, std::string* whyNot) {
  std::string data;
  // The data is made before the target is touched, so a failure here writes nothing.
  if (!MakeWebPageData(request.panel, sequence, &data, whyNot)) return false;
  const std::string page = Page(sequence, data);
  // The summary is set only after the write has succeeded.
  if (!WriteOutputBytes(target, std::vector<uint8_t>(page.begin(), page.end()), whyNot)) return false;
  *summary = ElementsOf(sequence) + ", 1024 x 768";
  return true;
}
