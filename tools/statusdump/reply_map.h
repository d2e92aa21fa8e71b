// The map of one reply the module accepts: for each reply byte, what it is
// and where it lands in the record, learned from the loaded module itself by
// changing bytes and decoding again.
//
// How. The reply is decoded once; then each reply byte is changed in turn (a
// digit of a ZKR hex pair to other hex digits, any other byte XOR'ed with
// each single bit and set to 0x00 and 0xFF), the changed reply is decoded,
// and the whole record block is compared with the first one, the pointer
// fields taken as offsets from the record. A record byte that holds the
// changed value after every accepted change is where the reply byte lands
// (its primary field); other fields that change are listed as "also affects"
// (masks, valid flags, detail state); a byte that changes nothing is not used
// by the record. Whether a ZKR byte is a hex digit of a pair is learned the
// same way: a non-digit there makes the module refuse the reply while other
// digits do not. Field names come from the record field table, areas placed
// from the counts.
//
// Why: a second copy of the decoders' offsets would drift from the module
// without anyone noticing, and the tool would then explain a module that no
// longer exists. A learned map always describes the module that is loaded,
// the one a host gets, and costs a few thousand decodes (milliseconds).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "byte_role.h"
#include "module_record.h"
#include "record_block.h"

namespace statusdump {

struct ByteFacts {
  bool hexDigit = false;
  int hexRun = 0;                   // 1, 2, ... for the digits of a pair run; 0 outside
  std::size_t pair = 0;             // pair number within its run
  std::vector<std::size_t> fields;  // primary fields (indexes in the layout)
  std::set<std::size_t> alsoAffects;
  std::set<std::int32_t> refusedWith;
  Role role = Role::kUnused;
};

struct ReplyMap {
  BlockLayout layout;
  std::vector<std::uint8_t> block;     // the record as RecordBlock gives it
  std::vector<ByteFacts> bytes;        // one for each reply byte
  std::vector<std::size_t> runStarts;  // first reply byte of each hex run
};

// The map of `reply` decoded with `counts` (already set with UseCounts);
// empty when the module refuses the reply.
std::optional<ReplyMap> LearnMap(const std::vector<std::uint8_t>& reply, Form form,
                                 const Counts& counts);

}  // namespace statusdump
