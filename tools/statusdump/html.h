// statusdump explain --html: one page for one or more replies, rendered from
// their explain documents. Each reply's bytes sit in a grid (offset, hex,
// text), one element per byte tinted by its role, beside the record the
// module made; the page's script links the two both ways. The page stands
// alone: style and script are inline and nothing is fetched. Everything taken
// from a reply (the name text, any byte shown as text, the file name) is
// escaped, so a reply's bytes never become markup.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "json.h"

namespace statusdump {

struct PageReply {
  Json explained;                   // an ExplainReply document with "file" added
  std::vector<std::uint8_t> bytes;  // the reply itself
};

std::string RenderHtml(const std::vector<PageReply>& replies);

// `text` with & < > " ' written as character references: safe as element
// text and as a quoted attribute value.
std::string HtmlEscaped(const std::string& text);

}  // namespace statusdump
