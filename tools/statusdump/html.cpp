/*
 * Builds the page as one string from the leaves up: small helpers make attributes, values and
 * cells, larger ones make the grid, legend, run table and record, and RenderHtml wraps the
 * sections in a document. ReplyHtml decides by result code whether a section shows a record with
 * its runs or a failure. The parts are tied together by shared names rather than by code: the grid
 * and the run table both number runs by their place in the "runs" array, and grid, run table and
 * record cells spell field paths alike. Text is escaped where it enters the markup, so helpers
 * that take ready HTML must not be given raw text.
 */
#include "html.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <sstream>
#include <utility>

#include "byte_role.h"
#include "byte_text.h"
#include "page_assets.h"
#include "render.h"

namespace statusdump {
namespace {

// Bytes in one row of the grid.
constexpr std::size_t kRowBytes = 16;

// The tint of each role; the page names the role beside it wherever the tint
// shows (legend, run list, selected byte).
struct Tint {
  Role role;
  const char* colour;
};
// The order here is the order of the legend, and RenderHtml writes one CSS rule per entry. The
// size is written out, so keep it equal to the number of entries: a spare entry would be
// zero-initialised and hold a null colour, which RenderHtml appends to a string.
constexpr std::array<Tint, 10> kTints = {{
    {Role::kPrefix, "#c9d3df"},
    {Role::kSignature, "#a9c1f5"},
    {Role::kCheck, "#f4b8b8"},
    {Role::kHeaderField, "#ffd866"},
    {Role::kDetailField, "#ffb570"},
    {Role::kItemLevel, "#a8e0a0"},
    {Role::kStateByte, "#86d4c6"},
    {Role::kItemElement, "#cdb6f2"},
    {Role::kNameText, "#f6c3e4"},
    {Role::kUnused, "#ffffff"},
}};

// The CSS class of a role: "t-header-field" for "header field".
std::string TintClass(const std::string& role) {
  // Only spaces are replaced, so the rest of a role name must already be usable in a class name.
  // The style rules and the elements both take their class from here, which keeps them matching.
  std::string name = "t-";
  for (const char c : role) name += c == ' ' ? '-' : c;
  return name;
}

// Starts with a space, so calls can be chained straight after a tag name or one another. The value
// is escaped for its double quotes; the name is written as given and must be a literal.
std::string Attribute(const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + HtmlEscaped(value) + "\"";
}

// A value of a field as the page shows it: text quoted, numbers in decimal
// with their hex beside.
std::string ValueHtml(const Json& value) {
  if (value.is_string()) return "&ldquo;" + HtmlEscaped(value.get<std::string>()) + "&rdquo;";
  // What is not a string must be a number here: get throws for an array or an object.
  const auto number = value.get<std::uint64_t>();
  std::string html = std::to_string(number);
  // Up to 9 the decimal and hex forms look the same, so the hex is left out.
  if (number > 9) {
    // The width steps with the size: 200 asks for 2 digits, 300 for 4 and 70000 for 8.
    const int digits = number > 0xFFFF ? 8 : (number > 0xFF ? 4 : 2);
    html += " <span class=\"hexval\">" + HexNumber(number, digits) + "</span>";
  }
  return html;
}

// A reply byte as one character of the text column: printable Latin-1 as
// itself (escaped), anything else as a dot the hex column explains.
std::string CharHtml(std::uint8_t byte) {
  // Left out are the control characters, 0x7F to 0xA0 (which ends with the no-break space) and
  // 0xAD, the soft hyphen, since these would show as nothing or as a blank.
  const bool printable = (byte >= 0x20 && byte < 0x7F) || (byte > 0xA0 && byte != 0xAD);
  if (!printable) return "<span class=\"np\">&middot;</span>";
  // The page is declared UTF-8, where a lone byte such as 0xE9 is invalid, so the byte is
  // converted first. Escaping afterwards is harmless to the result because it touches ASCII
  // characters only.
  return HtmlEscaped(Latin1ToUtf8(std::string(1, static_cast<char>(byte))));
}

// The facts of a run, copied to each byte it covers so that the grid can look them up by offset. A
// byte that no run covers keeps these defaults.
struct ByteRun {
  std::size_t run = 0;
  std::string role;
  std::string fields;  // the names of the fields it lands in, space-separated
  bool hex = false;
};

// What the grid needs of each reply byte, from the document's runs.
std::vector<ByteRun> ByteRuns(const Json& explained, std::size_t length) {
  // A refused reply has no "runs", so its bytes all stay at the defaults; GridHtml then does not
  // read them.
  std::vector<ByteRun> bytes(length);
  std::size_t index = 0;
  for (const Json& run : explained.value("runs", Json::array())) {
    // The index counts runs in array order, and RunsHtml counts its rows the same way; the two
    // must stay in step for a byte to find its row.
    ByteRun facts{index++, run["role"].get<std::string>(), "", run.contains("hexRun")};
    for (const Json& field : run.value("fields", Json::array())) {
      facts.fields += (facts.fields.empty() ? "" : " ") + field["field"].get<std::string>();
    }
    const auto first = run["first"].get<std::size_t>();
    const auto last = run["last"].get<std::size_t>();
    // "last" is inclusive: a run with first 4 and last 6 fills bytes 4, 5 and 6. The test against
    // length keeps a run that reaches past the reply from writing outside the vector.
    for (std::size_t i = first; i <= last && i < length; ++i) bytes[i] = facts;
  }
  return bytes;
}

// Needs "check" and "description" in the failure. GridHtml places it under the row of the failing
// byte, or after the last row when the failure has no offset.
std::string FailingNote(const Json& failure) {
  return "<div class=\"failnote\" role=\"note\"><span class=\"failmark\">&#x2717; fails</span> "
         "the check <strong>" +
         HtmlEscaped(failure["check"].get<std::string>()) +
         "</strong>: " + HtmlEscaped(failure["description"].get<std::string>()) + "</div>\n";
}

// Walks the bytes once, filling the hex and text columns of a row side by side. An accepted reply
// gets tints, run numbers and field names on its bytes; a refused one gets plain bytes with at
// most one marked as failing.
std::string GridHtml(const PageReply& reply) {
  const std::vector<std::uint8_t>& bytes = reply.bytes;
  const bool refused = reply.explained.contains("failure");
  // An accepted reply gives an empty object here, so the offset below falls back to the length,
  // which no byte index equals, and no byte is marked.
  const Json failure = reply.explained.value("failure", Json::object());
  // The failing byte's offset; the length when the failure is at no byte.
  const std::size_t failing = failure.value("offset", bytes.size());
  const std::vector<ByteRun> runs = ByteRuns(reply.explained, bytes.size());
  std::ostringstream out;
  out << "<div class=\"grid\" role=\"listbox\" aria-label=\"reply bytes: arrow keys move\">\n"
      << "<div class=\"row head\" aria-hidden=\"true\"><span class=\"off\">offset</span>"
         "<span class=\"hex\">";
  for (std::size_t column = 0; column < kRowBytes; ++column) {
    // Columns run from 0 to 15, so the first hex digit is zero for each of them and is dropped.
    out << "<span class=\"colno\">" << HexByte(static_cast<std::uint8_t>(column)).substr(1)
        << "</span>";
  }
  out << "</span><span class=\"txt\">text</span></div>\n";
  for (std::size_t row = 0; row < bytes.size(); row += kRowBytes) {
    // The last row may be short: 20 bytes make rows 0-15 and 16-19. An empty reply makes no row at
    // all.
    const std::size_t end = std::min(bytes.size(), row + kRowBytes);
    std::string hex;
    std::string text;
    for (std::size_t i = row; i < end; ++i) {
      const ByteRun& run = runs[i];
      std::string classes = "b";
      if (!refused) {
        classes += " " + TintClass(run.role);
        // The first byte of a run is one whose run number differs from that of the byte before.
        // Testing i == 0 first keeps runs[i - 1] inside the vector.
        if (i == 0 || runs[i - 1].run != run.run) classes += " rs";
        if (run.hex) classes += " hx";
      }
      std::string attributes = Attribute("class", classes) + " data-offset=\"" + std::to_string(i) +
                               R"(" role="option")";
      if (!refused) {
        attributes += " data-run=\"" + std::to_string(run.run) + "\"";
        if (!run.fields.empty()) attributes += Attribute("data-fields", run.fields);
        attributes += Attribute("title", std::to_string(i) + ": " + run.role +
                                             (run.fields.empty() ? "" : " \u2192 " + run.fields));
      }
      // True only in a refused reply, where the block above wrote no title, so an element never
      // carries two title attributes.
      if (i == failing) {
        attributes += Attribute("data-failing", failure["check"].get<std::string>());
        attributes += Attribute("title", std::to_string(i) + ": fails the check " +
                                             failure["check"].get<std::string>());
      }
      // Just one byte can be reached with the Tab key, the failing one or else byte 0; the arrow
      // keys move on from there. A tabindex on each byte would make Tab stop at every one of them.
      if (i == (failing < bytes.size() ? failing : 0)) attributes += " tabindex=\"0\"";
      hex += "<span" + attributes + ">" + HexByte(bytes[i]) + "</span>";
      // data-char repeats the offset that data-offset has on the hex cell, which pairs the two
      // cells of a byte.
      text += "<span" + Attribute("class", refused ? "c" : "c " + TintClass(run.role)) +
              " data-char=\"" + std::to_string(i) + "\">" + CharHtml(bytes[i]) + "</span>";
    }
    out << R"(<div class="row"><span class="off">)" << row << R"(</span><span class="hex">)" << hex
        << R"(</span><span class="txt">)" << text << "</span></div>\n";
    // With offset 21 the note follows the row of bytes 16 to 31.
    if (failing >= row && failing < end) out << FailingNote(failure);
  }
  // Failures of the length, the counts or the whole reply have no offset, so their note closes the
  // grid.
  if (refused && failing >= bytes.size()) out << FailingNote(failure);
  out << "</div>\n";
  return out.str();
}

// Each role with its tint and how many bytes have it; none for a refused
// reply, whose bytes have no roles.
std::string LegendHtml(const Json& explained) {
  if (!explained.contains("runs")) {
    return "<p class=\"none\">The module refused the reply: its bytes land nowhere and have no "
           "roles.</p>\n";
  }
  std::map<std::string, std::size_t> counts;
  bool hexRuns = false;
  for (const Json& run : explained["runs"]) {
    // Both ends are inclusive, hence the 1: a run of bytes 4 to 6 adds 3. A role seen for the
    // first time starts from zero.
    counts[run["role"].get<std::string>()] +=
        run["last"].get<std::size_t>() - run["first"].get<std::size_t>() + 1;
    hexRuns = hexRuns || run.contains("hexRun");
  }
  std::string html = R"(<ul class="legend" aria-label="byte roles">)";
  // Going through the tints instead of the counts gives every reply the same legend order and
  // lists roles with no bytes as 0.
  for (const Tint& tint : kTints) {
    const std::string role = RoleName(tint.role);
    const auto count = counts.find(role);
    html += "<li><span class=\"sw " + TintClass(role) + "\"></span>" + HtmlEscaped(role) +
            " <span class=\"n\">" + std::to_string(count == counts.end() ? 0 : count->second) +
            "</span></li>";
  }
  // Hex pairs are a mark on top of a role, not a role, so they get an entry without a count, and
  // only when a run has them.
  if (hexRuns) html += "<li><span class=\"sw hx\"></span>hex pair run (underlined)</li>";
  return html + "</ul>\n";
}

// Needs "runs" to be present, since operator[] on a const Json must not be given a missing key;
// ReplyHtml calls it for accepted replies only. The last column joins the results in
// "refusedWith", or says "accepted" when the run has no such member.
std::string RunsHtml(const Json& explained) {
  std::ostringstream out;
  out << "<details class=\"runs\" open><summary>Runs of bytes, in order</summary>\n"
         "<table><thead><tr><th>bytes</th><th>as read</th><th>role</th><th>hex pairs</th>"
         "<th>decoded</th><th>lands in</th><th>also affects</th><th>a change gives</th></tr>"
         "</thead><tbody>\n";
  std::size_t index = 0;
  for (const Json& run : explained["runs"]) {
    const std::string role = run["role"].get<std::string>();
    std::string lands;
    for (const Json& field : run.value("fields", Json::array())) {
      lands += std::string(lands.empty() ? "" : ", ") + "<span" +
               Attribute("data-ref", field["field"].get<std::string>()) + ">" +
               HtmlEscaped(field["field"].get<std::string>()) + " = " + ValueHtml(field["value"]) +
               "</span>";
    }
    const Json also = run.value("alsoAffects", Json::array());
    const std::string raw = RawText(run, "\u201C", "\u201D");
    // The affected fields are written twice: separated by spaces in the attribute, as data-fields
    // is in the grid, and by commas in the visible column.
    out << "<tr data-run=\"" << index++ << "\"" << Attribute("data-also", Joined(also, " "))
        << "><td>" << run["first"] << "-" << run["last"] << "</td><td class=\"raw\">"
        << HtmlEscaped(raw) << "</td><td><span class=\"sw " << TintClass(role) << "\"></span>"
        << HtmlEscaped(role) << "</td><td>" << HexPairs(run) << "</td><td class=\"mono\">"
        << HtmlEscaped(run.value("decoded", "")) << "</td><td>" << lands << "</td><td>"
        << HtmlEscaped(Joined(also, ", ")) << "</td><td>"
        << HtmlEscaped(run.contains("refusedWith") ? Joined(run["refusedWith"], ", ") : "accepted")
        << "</td></tr>\n";
  }
  out << "</tbody></table></details>\n";
  return out.str();
}

// One record field the page links to its bytes.
std::string FieldCell(const char* tag, const std::string& name, const std::string& content) {
  // The name is escaped but the content goes in as it is, so callers pass finished HTML such as
  // that of ValueHtml. The name has to be the field's full path, spelled as in the runs, or the
  // cell cannot be linked to its bytes.
  return std::string("<") + tag + " class=\"field\"" + Attribute("data-field", name) +
         Attribute("title", name) + " tabindex=\"0\">" + content + "</" + tag + ">";
}

// The name is the full path used for linking, while the label is only what the reader sees: member
// m of object x has the name x.m and the label m.
std::string FieldRow(const std::string& name, const std::string& label, const Json& value) {
  return "<tr><th>" + HtmlEscaped(label) + "</th>" + FieldCell("td", name, ValueHtml(value)) +
         "</tr>\n";
}

// An array of elements as a table: one row per element, one column per field.
std::string ItemsHtml(const std::string& array, const Json& elements) {
  std::string html = "<div class=\"part\"><h3>" + array + " <span class=\"n\">(" +
                     std::to_string(elements.size()) + ")</span></h3>\n";
  // Has to come before the header row, which reads elements[0].
  if (elements.empty()) return html + "<p class=\"none\">no elements</p></div>\n";
  html += "<table class=\"items\"><thead><tr><th></th>";
  // The column heads come from the first element alone, while each row writes its own members in
  // order, so the elements must have the same members in the same order.
  for (const auto& member : elements[0].items()) html += "<th>" + member.key() + "</th>";
  html += "</tr></thead><tbody>\n";
  for (std::size_t i = 0; i < elements.size(); ++i) {
    // Element 2 of array a gets the prefix a[2], and its member m the field name a[2].m.
    const std::string element = array + "[" + std::to_string(i) + "]";
    html += "<tr><th>" + std::to_string(i) + "</th>";
    for (const auto& member : elements[i].items()) {
      html += FieldCell("td", element + "." + member.key(), ValueHtml(member.value()));
    }
    html += "</tr>\n";
  }
  return html + "</tbody></table></div>\n";
}

std::string ConditionsHtml(const Json& record) {
  std::string html = "<div class=\"part\"><h3>Conditions</h3>\n<table class=\"fields\">\n";
  // Each pair names a mask and the list of condition names that goes with it; both keys must be in
  // the record. The list is shown inside the mask's cell, so the mask is the field that links to
  // bytes.
  for (const auto& [mask, names] : {std::pair{"conditionMask", "conditions"},
                                    std::pair{"errorConditionMask", "errorConditions"}}) {
    std::string list;
    for (const Json& name : record[names]) {
      list += "<li>" + HtmlEscaped(name.get<std::string>()) + "</li>";
    }
    if (list.empty()) list = "<li class=\"none\">none</li>";
    html += "<tr><th>" + std::string(mask) + "</th>" +
            FieldCell("td", mask,
                      HexNumber(record[mask].get<std::uint32_t>(), 8) + "<ul class=\"conds\">" +
                          list + "</ul>") +
            "</tr>\n";
  }
  return html + "</table></div>\n";
}

// Sorts members by their JSON type: numbers become header rows, objects a table each, arrays a
// table of elements, and what is left, such as text, a block of its own. A new member of a known
// type therefore appears without a change here.
std::string RecordHtml(const Json& record) {
  std::string header;
  std::string areas;
  for (const auto& [key, value] : record.items()) {
    // These four are drawn together by ConditionsHtml at the end. Without the skip the masks would
    // show again as header numbers, and the name lists would reach ItemsHtml, which expects
    // elements with members.
    if (key == "conditions" || key == "errorConditions" || key == "conditionMask" ||
        key == "errorConditionMask") {
      continue;
    }
    if (value.is_number()) {
      header += FieldRow(key, key, value);
    } else if (value.is_object()) {
      areas += "<div class=\"part\"><h3>" + key + "</h3>\n<table class=\"fields\">\n";
      for (const auto& [member, memberValue] : value.items()) {
        areas += FieldRow(std::string(key).append(".").append(member), member, memberValue);
      }
      areas += "</table></div>\n";
    } else if (value.is_array()) {
      areas += ItemsHtml(key, value);
    } else {
      areas += "<div class=\"part\"><h3>" + key + "</h3>\n<p class=\"name\">" +
               FieldCell("span", key, ValueHtml(value)) + "</p></div>\n";
    }
  }
  return "<div class=\"part\"><h3>Header</h3>\n<table class=\"fields\">\n" + header +
         "</table></div>\n" + areas + ConditionsHtml(record);
}

std::string FailureHtml(const Json& explained) {
  const Json& failure = explained["failure"];
  std::string html = "<div class=\"refused\"><p><strong>No record:</strong> " +
                     HtmlEscaped(explained.value("meaning", "")) +
                     "</p>\n<table class=\"fields\">\n";
  for (const auto& [key, value] : failure.items()) {
    // Strings are shown without the quotes that dump would add; other values, such as the array of
    // counts, are shown as JSON text.
    html += "<tr><th>" + HtmlEscaped(key) + "</th><td>" +
            HtmlEscaped(value.is_string() ? value.get<std::string>() : value.dump()) +
            "</td></tr>\n";
  }
  return html + "</table></div>\n";
}

// The number becomes the section's id. The result code picks the branch, so a document with code 0
// must have "record" and "runs", and one with another code must have "failure".
std::string ReplyHtml(const PageReply& reply, std::size_t number) {
  const Json& e = reply.explained;
  const bool accepted = e["result"]["code"].get<std::int32_t>() == 0;
  std::ostringstream out;
  out << R"(<section class="reply" id="reply-)" << number << '"'
      << Attribute("data-file", e["file"].get<std::string>()) << ">\n<h2>"
      << HtmlEscaped(e["file"].get<std::string>()) << "</h2>\n<p class=\"facts\">"
      << ReplySummary(e) << " <span class=\"result " << (accepted ? "ok" : "bad") << "\">"
      << (accepted ? "&#x2713; " : "&#x2717; ") << e["result"]["name"].get<std::string>() << " ("
      << e["result"]["code"] << ")</span>";
  if (e.contains("infoSize")) out << ", record " << e["infoSize"] << " bytes";
  out << "</p>\n";
  for (const Json& warning : e.value("warnings", Json::array())) {
    out << "<p class=\"warning\">warning: " << HtmlEscaped(warning.get<std::string>()) << "</p>\n";
  }
  out << "<div class=\"panes\">\n<div class=\"bytes\">\n<h3>Bytes</h3>\n"
      << LegendHtml(e) << GridHtml(reply)
      << R"(<div class="inspector" aria-live="polite"><p class="hint">)"
      << (accepted ? "Select a byte (pointer, or arrow keys in the grid) or a record field."
                   : "The failing byte is marked; select any byte to see its offset.")
      << "</p><dl></dl></div>\n</div>\n<div class=\"record\">\n"
      << (accepted ? RecordHtml(e["record"]) : FailureHtml(e)) << "</div>\n</div>\n";
  if (accepted) out << RunsHtml(e);
  out << "</section>\n";
  return out.str();
}

}  // namespace

// Replaces in a single pass, so the ampersand of a reference just written is not escaped again.
// Bytes of multi-byte UTF-8 characters match no case and pass unchanged.
std::string HtmlEscaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string RenderHtml(const std::vector<PageReply>& replies) {
  std::string title = "statusdump explain";
  for (const PageReply& reply : replies) title += " " + reply.explained["file"].get<std::string>();
  std::string tints;
  // A rule only sets the custom property --tint, which leaves it to the page's style how the
  // colour is used.
  for (const Tint& tint : kTints) {
    tints += "." + TintClass(RoleName(tint.role)) + "{--tint:" + tint.colour + "}\n";
  }
  std::ostringstream out;
  // The policy refuses every load and allows only inline style and script, so anything added to
  // the page has to be inline too.
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
         "style-src 'unsafe-inline'; script-src 'unsafe-inline'\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>"
      << HtmlEscaped(title) << "</title>\n<style>\n"
      << kPageStyle << tints << "</style>\n</head>\n<body>\n<header><h1>statusdump explain</h1>"
      << "<p>Where each byte of a printer status reply lands in the record. Select a byte or a "
         "field; the address keeps the selection (#reply=1&amp;byte=21).</p></header>\n<main>\n";
  // Sections are numbered from 1, as in the reply=1 of the address shown in the header.
  for (std::size_t i = 0; i < replies.size(); ++i) out << ReplyHtml(replies[i], i + 1);
  // The script comes after the sections, so their elements already exist when it runs.
  out << "</main>\n<script>\n" << kPageScript << "</script>\n</body>\n</html>\n";
  return out.str();
}

}  // namespace statusdump
