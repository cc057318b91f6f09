#pragma once
// The game's side of the page: the functions the page calls (platform/web/js/page.js) for
// key events, the picture and its layout. They act on the console attached here.
#include "platform/web/WebConsole.h"

namespace platform::web {

// The console the page's calls go to; before this, they do nothing.
void AttachToPage(WebConsole& console);

}  // namespace platform::web
