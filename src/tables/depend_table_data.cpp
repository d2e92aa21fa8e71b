// Rows of the nine dependency tables, in table order.
#include "tables/depend_tables.h"

namespace prnstat {
namespace {

// Serves three columns. The closing entry passes 0 rather than this value as its highCode, so its
// code pair is 0 and 0.
constexpr std::int32_t kNone = -1;           // no range end, no sub-index, no index
// For example, firstId 3060 gives secondId 3120. The firstIds of tables 4 and 5 together run from
// 3060 to 3113, so their secondIds run from 3120 to 3173 and the two ranges do not overlap.
constexpr std::uint32_t kSecondIdStep = 60;  // every entry's secondId is firstId + 60

// A status entry keyed by one code (highCode -1) or a range, outside any
// group. Arguments in the column order of the model's table 4.
constexpr StatusEntry CodeEntry(std::uint32_t keyType, std::int32_t lowCode, std::int32_t highCode,
                                std::uint32_t entryFlags, std::uint32_t firstId,
                                std::int32_t auxIndex, std::uint32_t categoryId,
                                std::uint32_t firstExtraId, std::uint32_t secondExtraId,
                                std::uint32_t extraFlags, std::uint32_t classNumber,
                                std::uint32_t markFlags) {
  // The initialisers are positional, so their order must follow the members of StatusEntry;
  // swapping two of the same type would still compile. A code alone does not pick out one row of
  // table 4: code 3000 has two, with entryFlags 0x82 and 0xC2 and firstIds 3081 and 3082. Nor does
  // firstId, as 3110 belongs to both the row for key type 0, code 20, and the closing entry.
  return StatusEntry{keyType,
                     lowCode,
                     highCode,
                     /*groupSize=*/0,
                     entryFlags,
                     firstId,
                     firstId + kSecondIdStep,
                     /*subIndex=*/kNone,
                     auxIndex,
                     categoryId,
                     firstExtraId,
                     secondExtraId,
                     extraFlags,
                     /*reserved1=*/0,
                     classNumber,
                     markFlags,
                     /*reserved2=*/0};
}

// What the rows of one table-5 group share.
struct EntryGroup {
  // No group's codes appear in table 4, so a code is described by either table 4 or table 5, not
  // by both.
  std::int32_t lowCode;
  // kNone where the group stands for one code, such as 2010; otherwise the end of a range, such as
  // 2031 for the group that starts at 2017.
  std::int32_t highCode;
  // The number of rows the group has in table 5, repeated in each of them. Nothing checks it at
  // compile time, so adding or removing a row means changing this value by hand.
  std::uint32_t groupSize;
  std::uint32_t entryFlags;
  // Shared by the whole group, so its rows are told apart by sub-index and not by id: all seven
  // rows of code 2010 carry 3074 and 3134.
  std::uint32_t firstId;
  std::uint32_t categoryId;
  // There is no member for a second extra id, because GroupEntry writes 0 there for each row.
  std::uint32_t firstExtraId;
  std::uint32_t extraFlags;
  std::uint32_t classNumber;
};

// One row of a group: the shared fields, its sub-index and its index.
constexpr StatusEntry GroupEntry(const EntryGroup& group, std::int32_t subIndex,
                                 std::int32_t auxIndex) {
  // The sub-index and auxIndex are parameters because they vary within a group: the rows of code
  // 2010 have auxIndex 2, 3 and 4, then 5 four times. The key type is fixed at 1, so a group for
  // key type 0 could not be built this way.
  return StatusEntry{/*keyType=*/1,
                     group.lowCode,
                     group.highCode,
                     group.groupSize,
                     group.entryFlags,
                     group.firstId,
                     group.firstId + kSecondIdStep,
                     subIndex,
                     auxIndex,
                     group.categoryId,
                     group.firstExtraId,
                     /*secondExtraId=*/0,
                     group.extraFlags,
                     /*reserved1=*/0,
                     group.classNumber,
                     /*markFlags=*/0,
                     /*reserved2=*/0};
}

// The keyless entry ends tables 4 and 5 and is all of table 6.
constexpr StatusEntry kKeylessEntry =
    CodeEntry(0, 0, 0, 0x00, 3110, kNone, 5001, 6002, 0, 1, 11, 0);

// Positional again: low code, high code, group size, entry flags, first id, category, first extra
// id, extra flags, class number. The three groups of seven rows differ only in their code and
// first id.
constexpr EntryGroup kGroup2010{2010, kNone, 7, 0x05, 3074, 5002, 6006, 0x00000001, 9};
constexpr EntryGroup kGroup2011{2011, kNone, 7, 0x05, 3075, 5002, 6006, 0x00000001, 9};
// A range group of four rows, the only group with class number 7. It shares its category with the
// seven-row groups but has 6003 as its extra id.
constexpr EntryGroup kGroup2017{2017, 2031, 4, 0x05, 3077, 5002, 6003, 0x00000001, 7};
constexpr EntryGroup kGroup2563{2563, kNone, 7, 0x05, 3078, 5002, 6006, 0x00000001, 9};
// Differs from the next group in more than codes and first id: its extraFlags also have bits 16 to
// 19 set, 0x000F0001 against 0x00000001.
constexpr EntryGroup kGroup4049{4049, 4063, 4, 0x03, 3099, 5001, 6003, 0x000F0001, 12};
constexpr EntryGroup kGroup4065{4065, 4079, 4, 0x03, 3100, 5001, 6003, 0x00000001, 12};

}  // namespace

// The header has to be included before these definitions: constexpr makes a table const, and
// without an earlier extern declaration it would be local to this source and out of reach of the
// directory. The closing all-zero row is part of the array, so the directory reports 7 rows here,
// not 6.
constexpr std::array<ClassEntry, 7> dependTable1 = {{
    {-1, 12, 0x00010001},
    {3000, 11, 0x00010001},
    {3001, 14, 0x00000001},
    {3002, 4, 0x00010002},
    {3003, 7, 0x00010002},
    {3004, 9, 0x00010002},
    {0, 0, 0x00000000},
}};

// Three rows tagged 1 and a closing row of zeros. The array size is written out by hand: too small
// a number does not compile, while too large a one silently adds further zero rows at the end.
constexpr std::array<TaggedCodeEntry, 4> dependTable2 = {{
    {1, 0x20000001},
    {1, 0x10000003},
    {1, 0x10000006},
    {0, 0x00000000},
}};

// Runs parallel to table 5: row i has the same code and sub-index in both, so row 14 is code 2017,
// sub-index 0, in each. A row added, removed or moved in one table needs the same change in the
// other to keep them in step. The ids in the third and fourth columns run from 3010 to 3058
// without a gap or repeat. The rows with an id in the fourth column are exactly those with
// auxIndex 5 in table 5.
constexpr std::array<SubIndexIdEntry, 34> dependTable3 = {{
    {2010, 0, 3010, 0, 0},    {2010, 1, 3011, 0, 0},    {2010, 4, 3012, 0, 0},
    {2010, 6, 3013, 3014, 0}, {2010, 7, 3015, 3016, 0}, {2010, 8, 3017, 3018, 0},
    {2010, 9, 3019, 3020, 0},  //
    {2011, 0, 3021, 0, 0},    {2011, 1, 3022, 0, 0},    {2011, 4, 3023, 0, 0},
    {2011, 6, 3024, 3025, 0}, {2011, 7, 3026, 3027, 0}, {2011, 8, 3028, 3029, 0},
    {2011, 9, 3030, 3031, 0},  //
    {2017, 0, 3032, 3033, 0}, {2017, 1, 3034, 3035, 0}, {2017, 2, 3036, 3037, 0},
    {2017, 3, 3038, 3039, 0},  //
    {2563, 0, 3040, 0, 0},    {2563, 1, 3041, 0, 0},    {2563, 4, 3042, 0, 0},
    {2563, 6, 3043, 3044, 0}, {2563, 7, 3045, 3046, 0}, {2563, 8, 3047, 3048, 0},
    {2563, 9, 3049, 3050, 0},  //
    {4049, 0, 3051, 0, 0},    {4049, 1, 3052, 0, 0},    {4049, 2, 3053, 0, 0},
    {4049, 3, 3054, 0, 0},  //
    {4065, 0, 3055, 0, 0},    {4065, 1, 3056, 0, 0},    {4065, 2, 3057, 0, 0},
    {4065, 3, 3058, 0, 0},  //
    {0, 0, 0, 0, 0},
}};

// clang-format off
constexpr std::array<StatusEntry, 49> dependTable4 = {{
    //        keyType lowCode highCode entryFlags firstId auxIndex categoryId firstExtraId secondExtraId extraFlags classNumber markFlags
    CodeEntry(1, 1000, kNone, 0x00, 3060, kNone, 5000, 6000, 0,    0,          1,   0),           // 0
    CodeEntry(1, 1002, kNone, 0x00, 3061, kNone, 5000, 6000, 0,    0,          999, 0),
    CodeEntry(1, 1004, kNone, 0x00, 3062, kNone, 5000, 6000, 0,    0,          1,   0),
    CodeEntry(1, 1006, kNone, 0x00, 3063, kNone, 5000, 6000, 0,    0,          1,   0),
    CodeEntry(1, 1007, kNone, 0x00, 3064, kNone, 5000, 6000, 0,    0,          1,   0),
    CodeEntry(1, 1009, kNone, 0x00, 3065, kNone, 5000, 6000, 0,    0,          999, 0),           // 5
    CodeEntry(1, 1012, kNone, 0x00, 3066, kNone, 5000, 6000, 0,    0,          1,   0),
    CodeEntry(1, 1014, kNone, 0x00, 3067, kNone, 5000, 6000, 0,    0,          1,   0),
    CodeEntry(1, 1016, kNone, 0x00, 3068, kNone, 5000, 6000, 0,    0,          1,   0),
    CodeEntry(1, 1019, kNone, 0x00, 3069, kNone, 5000, 6000, 0,    0,          1,   0),
    CodeEntry(1, 2002, kNone, 0x04, 3070, kNone, 5002, 6006, 0,    1,          4,   0),           // 10
    CodeEntry(1, 2003, kNone, 0x04, 3071, kNone, 5002, 6006, 0,    1,          4,   0),
    CodeEntry(1, 2004, kNone, 0x04, 3072, kNone, 5002, 6006, 0,    1,          4,   0),
    CodeEntry(1, 2005, kNone, 0x04, 3073, kNone, 5002, 6006, 0,    1,          4,   0),
    CodeEntry(1, 2013, kNone, 0x04, 3076, kNone, 5002, 6006, 0,    1,          4,   0),
    CodeEntry(1, 2567, kNone, 0x04, 3079, kNone, 5002, 6006, 0,    1,          4,   0),           // 15
    CodeEntry(1, 2568, kNone, 0x04, 3080, kNone, 5002, 6006, 0,    1,          4,   0),
    CodeEntry(1, 3000, kNone, 0x82, 3081, kNone, 5001, 6006, 0,    1,          12,  0x10000000),
    CodeEntry(1, 3000, kNone, 0xC2, 3082, kNone, 5001, 6006, 0,    1,          12,  0x10000000),
    CodeEntry(1, 3001, kNone, 0x02, 3083, kNone, 5001, 6006, 0,    1,          12,  0x10000000),
    CodeEntry(1, 3002, kNone, 0x02, 3084, kNone, 5001, 6006, 0,    1,          12,  0x10000000),  // 20
    CodeEntry(1, 3003, kNone, 0x02, 3085, kNone, 5001, 6006, 0,    1,          12,  0x10000000),
    CodeEntry(1, 3004, kNone, 0x02, 3086, kNone, 5001, 6006, 0,    1,          12,  0x10000000),
    CodeEntry(1, 4002, kNone, 0x02, 3087, kNone, 5001, 6001, 6012, 1,          12,  0),
    CodeEntry(1, 4008, kNone, 0x02, 3088, 6,     5001, 6005, 6010, 1,          12,  0),
    CodeEntry(1, 4009, kNone, 0x02, 3089, 7,     5001, 6005, 6011, 1,          12,  0),           // 25
    CodeEntry(1, 4010, kNone, 0x02, 3090, kNone, 5001, 6004, 0,    1,          12,  0),
    CodeEntry(1, 4014, kNone, 0x02, 3091, kNone, 5001, 6006, 0,    1,          12,  0),
    CodeEntry(1, 4016, kNone, 0x02, 3092, 9,     5001, 6006, 0,    1,          12,  0),
    CodeEntry(1, 4017, kNone, 0x02, 3093, 8,     5001, 6005, 6010, 1,          12,  0),
    CodeEntry(1, 4022, kNone, 0x02, 3094, 2,     5001, 6006, 0,    0x00100001, 12,  0),           // 30
    CodeEntry(1, 4023, kNone, 0x02, 3095, 3,     5001, 6006, 0,    0x02000001, 12,  0),
    CodeEntry(1, 4028, kNone, 0x02, 3096, 2,     5001, 6006, 0,    1,          12,  0),
    CodeEntry(1, 4029, kNone, 0x02, 3097, 3,     5001, 6006, 0,    1,          12,  0),
    CodeEntry(1, 4037, kNone, 0x02, 3098, kNone, 5001, 6001, 6010, 1,          12,  0),
    CodeEntry(1, 4224, kNone, 0x02, 3101, 4,     5001, 6006, 0,    1,          12,  0),           // 35
    CodeEntry(1, 4226, kNone, 0x02, 3102, kNone, 5001, 6006, 0,    1,          12,  0x10000000),
    CodeEntry(1, 4228, kNone, 0x02, 3103, kNone, 5001, 6006, 0,    1,          12,  0),
    CodeEntry(1, 6000, 6999,  0x02, 3104, kNone, 5001, 6006, 0,    1,          12,  1),
    CodeEntry(1, 4,    kNone, 0x02, 3105, kNone, 5001, 6006, 0,    1,          12,  0),
    CodeEntry(1, 3,    kNone, 0x02, 3106, kNone, 5002, 6006, 0,    1,          12,  0),           // 40
    CodeEntry(1, 1,    kNone, 0x00, 3107, kNone, 5000, 6000, 0,    0,          1,   0),
    CodeEntry(1, 2,    kNone, 0x02, 3108, kNone, 5002, 6006, 0,    1,          12,  0),
    CodeEntry(1, 0,    kNone, 0x02, 3109, kNone, 5001, 6006, 0,    1,          12,  0),
    CodeEntry(0, 20,   kNone, 0x02, 3110, kNone, 5001, 6002, 0,    1,          11,  0),
    CodeEntry(0, 30,   kNone, 0x02, 3111, kNone, 5001, 6002, 0,    1,          14,  0),           // 45
    CodeEntry(0, 40,   kNone, 0x02, 3112, kNone, 5001, 6006, 0,    1,          12,  0),
    CodeEntry(0, 10,   kNone, 0x00, 3113, kNone, 5000, 6000, 0,    0,          1,   0),
    kKeylessEntry,                                                                               // 48
}};

// Each group's rows lie together, in rising sub-index order. The group sizes 7, 7, 4, 7, 4 and 4
// add up to 33, and the closing entry makes 34. The groups therefore start at rows 0, 7, 14, 18,
// 25 and 29. Sub-indexes may have gaps: the groups of seven use 0, 1, 4, 6, 7, 8 and 9, so a
// sub-index is not an offset into its group.
constexpr std::array<StatusEntry, 34> dependTable5 = {{
    //         group       subIndex auxIndex
    GroupEntry(kGroup2010, 0, 2), GroupEntry(kGroup2010, 1, 3), GroupEntry(kGroup2010, 4, 4),
    GroupEntry(kGroup2010, 6, 5), GroupEntry(kGroup2010, 7, 5), GroupEntry(kGroup2010, 8, 5),
    GroupEntry(kGroup2010, 9, 5),                                                               // 0-6
    GroupEntry(kGroup2011, 0, 2), GroupEntry(kGroup2011, 1, 3), GroupEntry(kGroup2011, 4, 4),
    GroupEntry(kGroup2011, 6, 5), GroupEntry(kGroup2011, 7, 5), GroupEntry(kGroup2011, 8, 5),
    GroupEntry(kGroup2011, 9, 5),                                                               // 7-13
    GroupEntry(kGroup2017, 0, 5), GroupEntry(kGroup2017, 1, 5), GroupEntry(kGroup2017, 2, 5),
    GroupEntry(kGroup2017, 3, 5),                                                               // 14-17
    GroupEntry(kGroup2563, 0, 2), GroupEntry(kGroup2563, 1, 3), GroupEntry(kGroup2563, 4, 4),
    GroupEntry(kGroup2563, 6, 5), GroupEntry(kGroup2563, 7, 5), GroupEntry(kGroup2563, 8, 5),
    GroupEntry(kGroup2563, 9, 5),                                                               // 18-24
    GroupEntry(kGroup4049, 0, 1), GroupEntry(kGroup4049, 1, 1), GroupEntry(kGroup4049, 2, 1),
    GroupEntry(kGroup4049, 3, 1),                                                               // 25-28
    GroupEntry(kGroup4065, 0, 1), GroupEntry(kGroup4065, 1, 1), GroupEntry(kGroup4065, 2, 1),
    GroupEntry(kGroup4065, 3, 1),                                                               // 29-32
    kKeylessEntry,                                                                              // 33
}};
// clang-format on

constexpr std::array<StatusEntry, 1> dependTable6 = {{kKeylessEntry}};

// Both tagged values also occur in table 2, but in the opposite order and without 0x10000003, so
// neither table can stand in for the other.
constexpr std::array<TaggedCodeEntry, 3> dependTable7 = {{
    {1, 0x10000006},
    {1, 0x20000001},
    {0, 0x00000000},
}};

// One row and no closing zero row, so the end of this table is known only from its row count of 1.
// The braces are, from the outside in, the std::array, its inner array and the row.
constexpr std::array<NumberEntry, 1> dependTable8 = {{{4}}};

// Unlike the other tables this one is not const, so it lies in writable storage. constinit makes
// the compiler reject any initialiser that would have to run at start-up, so the row is in place
// before any dynamic initialisation. The directory reports it as one row with a real address, not
// as an empty table.
constinit std::array<ZeroEntry, 1> dependTable9{};

}  // namespace prnstat
