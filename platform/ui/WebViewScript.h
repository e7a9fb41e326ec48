#pragma once

#include "platform/ui/HtmlDocument.h"

#include <string>

namespace platform {

// The web view's script evaluation. There is no script engine: pages are only ever
// asked a handful of read-only expressions, and those are answered from the parsed
// page. Understood, with either quote style and an optional trailing ";":
//   document.title
//   navigator.userAgent
//   document.getElementById('x').getAttribute('a')      or  .a (an attribute or textContent)
//   document.getElementsByName('x')[n].getAttribute('a') or  .a
// Like a browser's string evaluation, anything else, a missing element or a missing
// attribute gives the empty text.
class WebViewScript {
public:
    static std::string evaluate(const std::string& script, const HtmlDocument& document, const std::string& userAgent);
};

}
