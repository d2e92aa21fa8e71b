// The style and script of statusdump's HTML page, as page.css and page.js
// hold them (the build writes them into page_assets.cpp).
#pragma once

namespace statusdump {

extern const char* const kPageStyle;
extern const char* const kPageScript;

}  // namespace statusdump
