// The web page's script (web_page_script.js), built into the program as it
// is, and the source expression by which the page's Content-Security-Policy
// lets that script, and no other, run ('sha256-' + its digest in base64).
#pragma once

extern const char kWebPageScript[];
extern const char kWebPageScriptSource[];
