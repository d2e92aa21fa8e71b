/*
 * Finds what a refusal hangs on by experiment: it changes copies of a reference reply and runs
 * MakeRecord on each to see what the module says. Causes that concern no single byte, the length
 * and the counts, are settled first. A growing start of the refused reply is then laid over the
 * reference until the same result appears, and NarrowestByte may move the blame to an earlier
 * byte. The learned map only names the byte found; it takes no part in the search.
 */
#include "locate_failure.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "byte_text.h"
#include "names.h"
#include "reference_reply.h"
#include "reply_map.h"

namespace statusdump {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kByteValues = 256;

// How many of the values of byte `at` make the module accept `spliced`, the
// other bytes as they are.
std::size_t PassingValues(Bytes spliced, std::size_t at, Form form) {
  // The reply is taken by value, so the trial values never reach the caller's copy.
  std::size_t passing = 0;
  // The counter is wider than a byte: a std::uint8_t would wrap after 255 and the loop would not
  // end.
  for (std::size_t value = 0; value < kByteValues; ++value) {
    spliced[at] = static_cast<std::uint8_t>(value);
    if (MakeRecord(spliced, form).result == RESULT_OK) ++passing;
  }
  return passing;
}

// The failing position of `spliced`, which fails first with byte k
// (locate_failure.h): k, unless most values of k let it pass; then, of bytes
// 0 to k, the one that the fewest of its values make the module accept (a
// byte that no value of makes it pass is not one), on a tie the later.
struct FailingByte {
  std::size_t at;
  std::size_t passing;  // of its kByteValues values
};
// Costs 256 runs of the module for byte k, and as many again for each earlier byte if the search
// goes on.
FailingByte NarrowestByte(const Bytes& spliced, std::size_t k, Form form) {
  FailingByte narrowest{k, PassingValues(spliced, k, form)};
  // With 22 passing values, say, byte k is held tightly enough to take the blame; with 200 it is
  // not, and the search goes on.
  if (narrowest.passing <= kByteValues / 2) return narrowest;
  // The decrement inside the test visits k - 1 down to 0 and ends without wrapping the unsigned
  // index; for k = 0 nothing is visited. Going backwards with a strict comparison is what gives a
  // tie to the later byte.
  for (std::size_t at = k; at-- > 0;) {
    const std::size_t passing = PassingValues(spliced, at, form);
    if (passing != 0 && (narrowest.passing == 0 || passing < narrowest.passing)) {
      narrowest = {at, passing};
    }
  }
  return narrowest;
}

}  // namespace

Json LocateFailure(const Bytes& reply, Form form, const Counts& counts, std::int32_t result) {
  const Bytes reference = ReferenceReply(form);
  if (result == ERR_BAD_SIZE) {
    return {
        {"check", "length"},
        {"length", reply.size()},
        {"neededLength", reference.size()},
        {"description", "the reply has " + std::to_string(reply.size()) + " bytes; a " +
                            FormName(form) + " reply needs " + std::to_string(reference.size())}};
  }
  const std::optional<ReplyMap> map = LearnMap(reference, form, counts);
  if (!map) {
    // No map could be learned, so the reference itself is tried. If it is refused with the same
    // result, the reply's own bytes are not the cause and the counts are named; a different result
    // leaves the cause unknown.
    const std::int32_t referenceResult = MakeRecord(reference, form).result;
    if (referenceResult == result) {
      return {{"check", "counts"},
              {"counts", counts},
              {"description", "the module refuses every " + std::string(FormName(form)) +
                                  " reply with these counts"}};
    }
    return {{"check", "unknown"},
            {"description", std::string("a reply made of the form's fixed parts is refused too (") +
                                ResultName(referenceResult) + "): the module changed its form"}};
  }
  // The smallest k: reply bytes 0..k over the accepted reply fail as the
  // reply does.
  const std::size_t span = std::min(reply.size(), reference.size());
  // Each round starts from a fresh reference and copies k + 1 bytes, so k = 3 lays over bytes 0 to
  // 3. The span is the shorter of the two lengths, which keeps the copy inside both.
  for (std::size_t k = 0; k < span; ++k) {
    Bytes spliced = reference;
    std::copy_n(reply.begin(), k + 1, spliced.begin());
    // Being refused is not enough: a start that fails with another result is passed over.
    if (MakeRecord(spliced, form).result != result) continue;
    const FailingByte failing = NarrowestByte(spliced, k, form);
    const std::size_t at = failing.at;
    const ByteFacts& facts = map->bytes[at];
    // The offset may lie before k, so the byte and its facts are read at the offset, not at k.
    Json failure = {{"offset", at}, {"byte", reply[at]}};
    if (form == Form::kZkr) failure["text"] = ShownLatin1(std::span(reply).subspan(at, 1));
    std::string check;
    std::string where = "byte " + std::to_string(at);
    if (form == Form::kZkr && reply[at] >= 0x20 && reply[at] < 0x7F) {
      where += " '" + std::string(1, static_cast<char>(reply[at])) + "'";
    }
    if (facts.hexRun > 0) {
      failure["hexRun"] = facts.hexRun;
      failure["pair"] = facts.pair;
      where += ", hex run " + std::to_string(facts.hexRun) + " pair " + std::to_string(facts.pair);
    }
    // The order matters, as a byte can fit several cases. A G where a hex digit belongs is
    // reported as "hex digit" even if it lands in a field, while a 7 there is reported as a wrong
    // value of that field.
    if (facts.role == Role::kPrefix || facts.role == Role::kSignature) {
      check = RoleName(facts.role);
    } else if (facts.hexDigit && !IsHexDigit(reply[at])) {
      check = "hex digit";
    } else if (!facts.fields.empty()) {
      // The facts hold indexes into the layout's fields; if the byte lands in several, only the
      // first is named.
      check = "value of " + map->layout.fields[facts.fields.front()].name;
      failure["field"] = map->layout.fields[facts.fields.front()].name;
    } else if (facts.hexRun > 0) {
      check = "value of hex run " + std::to_string(facts.hexRun) + " pair " +
              std::to_string(facts.pair);
    } else {
      check = "value of byte " + std::to_string(at);
    }
    failure["check"] = check;
    // For k = 0 there are no earlier bytes to name, and k - 1 would wrap to a huge number.
    const std::string passing =
        k == 0 ? "the accepted reply alone passes"
               : "bytes 0-" + std::to_string(k - 1) + " of this reply over it pass";
    std::string description = check;
    description += " fails at " + where;
    description += " (0x" + HexByte(reply[at]) + "): spliced over an accepted ";
    description += FormName(form);
    description += " reply, " + passing;
    description += ", bytes 0-" + std::to_string(k) + " fail with ";
    description += ResultName(result);
    // Said only when the blame moved away from k, as the sentence before it names k as the end of
    // the failing bytes.
    if (at != k) {
      description += "; of those bytes, byte " + std::to_string(at) +
                     " lets it pass with the fewest values (" + std::to_string(failing.passing) +
                     " of " + std::to_string(kByteValues) + ")";
    }
    failure["description"] = description;
    return failure;
  }
  // Reached when no start of the reply, up to the shorter length, brings back the same result.
  return {{"check", "whole reply"},
          {"description", "no single position: only the reply as a whole fails"}};
}

}  // namespace statusdump
