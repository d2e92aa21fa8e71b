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

using Bytes = std::vector<std::uint8_t>;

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
  for (std::size_t k = 0; k < span; ++k) {
    Bytes spliced = reference;
    std::copy_n(reply.begin(), k + 1, spliced.begin());
    if (MakeRecord(spliced, form).result != result) continue;
    const ByteFacts& facts = map->bytes[k];
    Json failure = {{"offset", k}, {"byte", reply[k]}};
    if (form == Form::kZkr) failure["text"] = ShownLatin1(std::span(reply).subspan(k, 1));
    std::string check;
    std::string where = "byte " + std::to_string(k);
    if (form == Form::kZkr && reply[k] >= 0x20 && reply[k] < 0x7F) {
      where += " '" + std::string(1, static_cast<char>(reply[k])) + "'";
    }
    if (facts.hexRun > 0) {
      failure["hexRun"] = facts.hexRun;
      failure["pair"] = facts.pair;
      where += ", hex run " + std::to_string(facts.hexRun) + " pair " + std::to_string(facts.pair);
    }
    if (facts.role == Role::kPrefix || facts.role == Role::kSignature) {
      check = RoleName(facts.role);
    } else if (facts.hexDigit && !IsHexDigit(reply[k])) {
      check = "hex digit";
    } else if (!facts.fields.empty()) {
      check = "value of " + map->layout.fields[facts.fields.front()].name;
      failure["field"] = map->layout.fields[facts.fields.front()].name;
    } else if (facts.hexRun > 0) {
      check = "value of hex run " + std::to_string(facts.hexRun) + " pair " +
              std::to_string(facts.pair);
    } else {
      check = "value of byte " + std::to_string(k);
    }
    failure["check"] = check;
    const std::string passing =
        k == 0 ? "the accepted reply alone passes"
               : "bytes 0-" + std::to_string(k - 1) + " of this reply over it pass";
    std::string description = check;
    description += " fails at " + where;
    description += " (0x" + HexByte(reply[k]) + "): spliced over an accepted ";
    description += FormName(form);
    description += " reply, " + passing;
    description += ", bytes 0-" + std::to_string(k) + " fail with ";
    description += ResultName(result);
    failure["description"] = description;
    return failure;
  }
  return {{"check", "whole reply"},
          {"description", "no single position: only the reply as a whole fails"}};
}

}  // namespace statusdump
