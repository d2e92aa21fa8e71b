/*
 * prnstat.h: host interface of the prnstat printer status module.
 *
 * The module turns the raw bytes of one printer status reply into one
 * contiguous StatusInfo record and hands out the model's constant tables.
 * Every layout below is read by the host byte for byte: offsets and sizes
 * are fixed and checked at compile time.
 *
 * Languages: C11 or later, C++11 or later. Older C modes (C99, or MSVC's C
 * without /std:c11) get the layout checks through a fallback; C++ before
 * C++11 is refused.
 *
 * prnstat.dll comes as two Windows modules with the same exports at the same
 * ordinals: the x86 one (i686) for 32-bit hosts and the x64 one (x86-64) for
 * 64-bit hosts. A process loads the one of its own pointer size. Link with
 * prnstat.lib (MSVC-style tools), libprnstat.dll.a (mingw) or the CMake
 * package, or load the DLL at run time and find the exports by name or by
 * ordinal (PRNSTAT_ORDINAL_*), calling them through the PFN_* types below,
 * which carry the calling convention.
 *
 * All multi-byte fields are little-endian. The layouts are the same on both:
 * pointer fields are 32 bits wide. On a 32-bit host they are real pointers
 * into the record or the module. On a 64-bit host they are plain 32-bit
 * numbers that hold the low half of the address, and the host reads every one
 * of them through PRNSTAT_ADDRESS(field, anchor), never as a pointer.
 */
#ifndef PRNSTAT_H
#define PRNSTAT_H

/* File version of the module. The version resource of prnstat.dll and the
 * build take their numbers from here. */
#define PRNSTAT_VERSION_MAJOR 3
#define PRNSTAT_VERSION_MINOR 2
#define PRNSTAT_VERSION_PATCH 0
#define PRNSTAT_VERSION_TWEAK 0
#define PRNSTAT_VERSION_STRING "3.2.0.0"

/* Ordinal of each export in prnstat.dll (there is no ordinal 1). */
#define PRNSTAT_ORDINAL_CreateStatusInfo 2
#define PRNSTAT_ORDINAL_CloneStatusInfo 3
#define PRNSTAT_ORDINAL_DeleteStatusInfo 4
#define PRNSTAT_ORDINAL_SetBaseInfo 5
#define PRNSTAT_ORDINAL_GetOrvVersion 6
#define PRNSTAT_ORDINAL_ExecDependProc 7
#define PRNSTAT_ORDINAL_GetDependTableInfo 8
#define PRNSTAT_ORDINAL_GetIDValue 9
#define PRNSTAT_ORDINAL_GetIDString 10
#define PRNSTAT_ORDINAL_GetPaperSzResourceID 11
#define PRNSTAT_ORDINAL_CopyConsumeData 12

/* The resource compiler reads only the numbers above. */
#ifndef RC_INVOKED

#if defined(__cplusplus) && !defined(_MSVC_LANG) && __cplusplus < 201103L
#error "prnstat.h needs C++11 or later"
#endif
#if defined(_MSVC_LANG) && _MSVC_LANG < 201103L
#error "prnstat.h needs C++11 or later"
#endif

#include <stddef.h>
#include <stdint.h>

/* Calling convention of every export: __stdcall on 32-bit x86; x64 has only
 * its one convention. */
#if defined(_WIN64)
#define PRNSTAT_CALL
#elif defined(_WIN32)
#define PRNSTAT_CALL __stdcall
#elif defined(__i386__)
#define PRNSTAT_CALL __attribute__((stdcall))
#else
#define PRNSTAT_CALL
#endif

/* Symbol visibility. Windows builds export through the module-definition
 * file; there the module's own build only keeps each export visible to the
 * linker, which link-time optimisation would otherwise fold away, not
 * knowing that the file names it. */
#if defined(PRNSTAT_BUILDING) && !defined(_WIN32)
#define PRNSTAT_API __attribute__((visibility("default")))
#elif defined(PRNSTAT_BUILDING) && defined(__GNUC__) && !defined(__clang__)
#define PRNSTAT_API __attribute__((externally_visible))
#else
#define PRNSTAT_API
#endif

/* A 32-bit pointer field: a pointer on a 32-bit host, a number that holds the
 * low half of the address on a 64-bit one. */
#if UINTPTR_MAX == 0xFFFFFFFFu
#define PRNSTAT_PTR32(T) T*
#else
#define PRNSTAT_PTR32(T) uint32_t
#endif

/* The address a 32-bit pointer field stands for. On a 32-bit host it is the
 * field itself. On a 64-bit host it is the address within 2 GiB of `anchor`
 * whose low 32 bits the field holds: pass the record for a record's fields,
 * and the address of an export for a table's rows (DependTableInfo.rows). */
#if UINTPTR_MAX == 0xFFFFFFFFu
#define PRNSTAT_ADDRESS(field, anchor) ((void)(anchor), (const void*)(field))
#else
static inline const void* prnstat_near_address(uint32_t low, const void* anchor) {
  const uint64_t anchor_address = (uint64_t)(uintptr_t)anchor;
  const uint64_t candidate = (anchor_address & ~(uint64_t)0xFFFFFFFFu) | low;
  const uint64_t span = (uint64_t)1 << 32;
  uint64_t best = candidate;
  if (candidate > anchor_address && candidate - anchor_address > span / 2) best = candidate - span;
  if (candidate < anchor_address && anchor_address - candidate > span / 2) best = candidate + span;
  return (const void*)(uintptr_t)best;
}
#define PRNSTAT_ADDRESS(field, anchor) prnstat_near_address((field), (anchor))
#endif

#if defined(__cplusplus)
#define PRNSTAT_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#define PRNSTAT_NOEXCEPT noexcept
extern "C" {
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define PRNSTAT_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#define PRNSTAT_NOEXCEPT
#else
/* Before C11: an array of negative size stops the build instead. */
#define PRNSTAT_JOIN2(a, b) a##b
#define PRNSTAT_JOIN(a, b) PRNSTAT_JOIN2(a, b)
/* Named from __COUNTER__ where the compiler has it, so that a host's own
 * check can never share a name with one of these. */
#if defined(__COUNTER__)
#define PRNSTAT_STATIC_ASSERT(cond, msg) \
  typedef char PRNSTAT_JOIN(prnstat_layout_check_, __COUNTER__)[(cond) ? 1 : -1]
#else
#define PRNSTAT_STATIC_ASSERT(cond, msg) \
  typedef char PRNSTAT_JOIN(prnstat_layout_check_, __LINE__)[(cond) ? 1 : -1]
#endif
#define PRNSTAT_NOEXCEPT
#endif

/* ---- Result codes. Zero or a positive count is success. ---- */
/* What each code means is written once, in PRNSTAT_RESULT_CODES below. */
#define RESULT_OK 0
#define ERR_FAILED (-1)
#define ERR_NO_MEMORY (-101)
#define ERR_NULL_BUFFER (-102)
#define ERR_BUFFER_TOO_SMALL (-105)
#define ERR_UNEXPECTED_REPLY (-107)
#define ERR_BAD_REPLY (-111)
#define ERR_BAD_SIZE (-112)
#define ERR_BAD_PARAM (-113)

/* Every result code with its meaning: PRNSTAT_RESULT_CODES(ROW) expands to
 * ROW(code, "meaning") once for each code above, in that order, so that a
 * host can name or explain a result without a table of its own:
 *   #define NAME_CASE(code, meaning) case code: return #code;
 *   switch (result) { PRNSTAT_RESULT_CODES(NAME_CASE) default: return "?"; } */
#define PRNSTAT_RESULT_CODES(ROW)                                                                 \
  ROW(RESULT_OK, "success (GetIDString and GetDependTableInfo return a count of 0 or more)")      \
  ROW(ERR_FAILED, "a binary packet with status code 16 lacks the detail state 2 that code needs") \
  ROW(ERR_NO_MEMORY, "a memory request of the module failed; nothing was made")                   \
  ROW(ERR_NULL_BUFFER, "GetIDString was given a null buffer")                                     \
  ROW(ERR_BUFFER_TOO_SMALL, "the caller's buffer is smaller than what is to be written into it")  \
  ROW(ERR_UNEXPECTED_REPLY,                                                                       \
      "a ZKR reply of another kind than a status reply: its first digit pair is not 0x51")        \
  ROW(ERR_BAD_REPLY, "malformed reply: no ZKR prefix, a non-hex digit, or no packet signature")   \
  ROW(ERR_BAD_SIZE,                                                                               \
      "a reply too short for its form (ZKR 245, packet 251 bytes), or two records of "            \
      "different shapes")                                                                         \
  ROW(ERR_BAD_PARAM,                                                                              \
      "a null or unknown argument, counts beyond what the reply carries, status "                 \
      "code 0, a record whose size disagrees with its counts, or a block size beyond "            \
      "32 bits")

/* Resource number GetPaperSzResourceID answers for a code it does not know. */
#define DEFAULT_PAPER_SZ_RESOURCE_ID 1522

/* Form selector of CreateStatusInfo. */
#define PRNSTAT_FORM_PACKET 0u
#define PRNSTAT_FORM_ZKR 1u

/* The start of a ZKR status reply, compared without regard to letter case.
 * A binary packet starts with the byte 0xFF instead. */
#define PRNSTAT_ZKR_PREFIX "@ZKR STATUS CODE="

/* Bytes CreateStatusInfo reads of a reply of each form; a shorter reply is
 * refused (ERR_BAD_SIZE), anything after them is ignored. */
#define PRNSTAT_ZKR_REPLY_LENGTH 245u
#define PRNSTAT_PACKET_REPLY_LENGTH 251u

/* Most elements of arrays A, B and C each form carries: SetBaseInfo counts
 * above them make CreateStatusInfo refuse that form (ERR_BAD_PARAM), after it
 * has made the record's block from them. Counts within both, such as
 *   SetBaseInfo(PRNSTAT_PACKET_MAX_COUNT_A, PRNSTAT_PACKET_MAX_COUNT_B,
 *               PRNSTAT_PACKET_MAX_COUNT_C);
 * suit either form.
 * PRNSTAT_ZKR_MAX_COUNT_B is how far array B may run, not a number of levels:
 * a ZKR reply has one level byte for array B (element 0). Elements 1 to 49
 * take the reply bytes after it, which belong to other fields (element 1 is
 * level1's byte, element 2 level2's, ...), and come out marked valid: they
 * repeat what those fields show. Read element 0 only. */
#define PRNSTAT_ZKR_MAX_COUNT_A 4u
#define PRNSTAT_ZKR_MAX_COUNT_B 50u
#define PRNSTAT_ZKR_MAX_COUNT_C 6u
#define PRNSTAT_PACKET_MAX_COUNT_A 4u
#define PRNSTAT_PACKET_MAX_COUNT_B 1u
#define PRNSTAT_PACKET_MAX_COUNT_C 6u

/* Bytes of a record's name text: up to 64 characters and a NUL. */
#define PRNSTAT_NAME_SIZE 65u

/* Ids of the nine dependency tables for GetDependTableInfo, with the row
 * type of each; PRNSTAT_TABLE_ALL asks for all nine, in id order. */
#define PRNSTAT_TABLE_ALL (-1)
#define PRNSTAT_TABLE_CLASSES 1            /* ClassEntry */
#define PRNSTAT_TABLE_TAGGED_CODES 2       /* TaggedCodeEntry */
#define PRNSTAT_TABLE_SUB_INDEX_IDS 3      /* SubIndexIdEntry */
#define PRNSTAT_TABLE_STATUS_CODES 4       /* StatusEntry, one row per code */
#define PRNSTAT_TABLE_STATUS_SUB_INDEXES 5 /* StatusEntry, one row per sub-index */
#define PRNSTAT_TABLE_KEYLESS_ENTRY 6      /* StatusEntry, the keyless entry */
#define PRNSTAT_TABLE_MORE_TAGGED_CODES 7  /* TaggedCodeEntry */
#define PRNSTAT_TABLE_NUMBER 8             /* NumberEntry */
#define PRNSTAT_TABLE_ZERO_ROW 9           /* ZeroEntry */
#define PRNSTAT_TABLE_COUNT 9

/* ---- Record layouts ----
 * The same bytes on 32-bit and 64-bit hosts. A 64-bit host reads each
 * PRNSTAT_PTR32 field (detail, name, itemsA, itemsB, itemsC) through
 * PRNSTAT_ADDRESS(record->field, record), never as a pointer. */

/* Element of arrays A and B. */
typedef struct LevelItem {
  uint8_t valid; /* 1 unless level is 0xFF */
  uint8_t index; /* position in its array, low 8 bits */
  uint8_t level; /* level byte of the reply; 0xFF: no level */
  uint8_t state; /* array A: 2-bit state; array B: 0 */
} LevelItem;

/* Element of array C. */
typedef struct ValueItem {
  uint8_t valid;    /* 1 when the raw value byte is neither 0 nor 0xFF */
  uint8_t notFirst; /* 0 for element 0, 1 for every later element */
  uint16_t value;   /* raw value byte times 10 when valid, else 0 */
  uint8_t code1;
  uint8_t code2;
  uint8_t code3;
  uint8_t reserved;
} ValueItem;

/* The detail record; a StatusInfo holds exactly one. */
typedef struct StatusDetail {
  uint8_t code;
  uint8_t state;
  uint16_t value1;
  uint16_t value2;
  uint8_t extra; /* binary packet only */
  uint8_t mark;  /* 0 or 2, binary packet only */
  uint32_t bits; /* ZKR reply only */
  uint8_t reserved[4];
} StatusDetail;

/* Header of the status record. The block continues with array A, array B,
 * array C, the detail area and the 65-byte name text, without gaps. */
typedef struct StatusInfo {
  uint32_t infoSize; /* size of the whole block */
  uint8_t infoVersion;
  uint8_t auxFlag;
  uint16_t printerState;
  uint16_t statusCode;
  uint16_t subStatus;
  uint16_t statusFlags;
  uint16_t alertBits;
  PRNSTAT_PTR32(StatusDetail) detail;
  PRNSTAT_PTR32(char) name;
  uint32_t counter1;
  uint32_t counter2;
  uint8_t level1;
  uint8_t level2;
  uint8_t reserved34[2];
  uint32_t countA;
  PRNSTAT_PTR32(LevelItem) itemsA;
  uint8_t reserved44[4];
  uint32_t countB;
  PRNSTAT_PTR32(LevelItem) itemsB;
  uint32_t extraValue;
  uint32_t countC;
  PRNSTAT_PTR32(ValueItem) itemsC;
  uint32_t conditionMask;
  uint32_t errorConditionMask;
  uint8_t reserved76[128];
} StatusInfo;

/* ---- Table layouts ----
 * The same bytes on 32-bit and 64-bit hosts. A 64-bit host reads
 * DependTableInfo.rows through PRNSTAT_ADDRESS(info.rows, anchor), with the
 * address of an export of the module as the anchor. */

/* Descriptor of one dependency table, filled by GetDependTableInfo. */
typedef struct DependTableInfo {
  int32_t tableId;
  uint32_t rowSize;
  uint32_t rowCount;
  uint32_t reserved; /* never written by the module */
  PRNSTAT_PTR32(const void) rows;
} DependTableInfo;

/* Row of dependency tables 4, 5 and 6. */
typedef struct StatusEntry {
  uint32_t keyType;
  int32_t lowCode;
  int32_t highCode;
  uint32_t groupSize;
  uint32_t entryFlags;
  uint32_t firstId;
  uint32_t secondId;
  int32_t subIndex;
  int32_t auxIndex;
  uint32_t categoryId;
  uint32_t firstExtraId;
  uint32_t secondExtraId;
  uint32_t extraFlags;
  uint32_t reserved1;
  uint32_t classNumber;
  uint32_t markFlags;
  uint32_t reserved2;
} StatusEntry;

/* Row of dependency table 1: class numbers of status entries. */
typedef struct ClassEntry {
  int32_t key;
  uint32_t classNumber;
  uint32_t classFlags;
} ClassEntry;

/* Row of dependency tables 2 and 7: tagged codes. */
typedef struct TaggedCodeEntry {
  uint32_t kind;
  uint32_t taggedCode; /* top four bits a tag, low 28 bits a number */
} TaggedCodeEntry;

/* Row of dependency table 3: one or two IDs for a code and sub-index of
 * table 5. */
typedef struct SubIndexIdEntry {
  int32_t lowCode;
  int32_t subIndex;
  uint32_t firstId;
  uint32_t secondId;
  uint32_t reserved;
} SubIndexIdEntry;

/* Row of dependency table 8: a single number. */
typedef struct NumberEntry {
  uint32_t number;
} NumberEntry;

/* Row of dependency table 9: one zero row, in the module's writable data. */
typedef struct ZeroEntry {
  uint32_t words[2];
} ZeroEntry;

/* ---- Layout checks, one line a field ---- */
#define PRNSTAT_CHECK_FIELD(type, field, offset) \
  PRNSTAT_STATIC_ASSERT(offsetof(type, field) == (offset), #type "." #field " offset")
#define PRNSTAT_CHECK_SIZE(type, size) PRNSTAT_STATIC_ASSERT(sizeof(type) == (size), #type " size")

PRNSTAT_CHECK_SIZE(LevelItem, 4);
PRNSTAT_CHECK_FIELD(LevelItem, valid, 0);
PRNSTAT_CHECK_FIELD(LevelItem, index, 1);
PRNSTAT_CHECK_FIELD(LevelItem, level, 2);
PRNSTAT_CHECK_FIELD(LevelItem, state, 3);

PRNSTAT_CHECK_SIZE(ValueItem, 8);
PRNSTAT_CHECK_FIELD(ValueItem, valid, 0);
PRNSTAT_CHECK_FIELD(ValueItem, notFirst, 1);
PRNSTAT_CHECK_FIELD(ValueItem, value, 2);
PRNSTAT_CHECK_FIELD(ValueItem, code1, 4);
PRNSTAT_CHECK_FIELD(ValueItem, code2, 5);
PRNSTAT_CHECK_FIELD(ValueItem, code3, 6);
PRNSTAT_CHECK_FIELD(ValueItem, reserved, 7);

PRNSTAT_CHECK_SIZE(StatusDetail, 16);
PRNSTAT_CHECK_FIELD(StatusDetail, code, 0);
PRNSTAT_CHECK_FIELD(StatusDetail, state, 1);
PRNSTAT_CHECK_FIELD(StatusDetail, value1, 2);
PRNSTAT_CHECK_FIELD(StatusDetail, value2, 4);
PRNSTAT_CHECK_FIELD(StatusDetail, extra, 6);
PRNSTAT_CHECK_FIELD(StatusDetail, mark, 7);
PRNSTAT_CHECK_FIELD(StatusDetail, bits, 8);
PRNSTAT_CHECK_FIELD(StatusDetail, reserved, 12);

PRNSTAT_CHECK_SIZE(StatusInfo, 204);
PRNSTAT_CHECK_FIELD(StatusInfo, infoSize, 0);
PRNSTAT_CHECK_FIELD(StatusInfo, infoVersion, 4);
PRNSTAT_CHECK_FIELD(StatusInfo, auxFlag, 5);
PRNSTAT_CHECK_FIELD(StatusInfo, printerState, 6);
PRNSTAT_CHECK_FIELD(StatusInfo, statusCode, 8);
PRNSTAT_CHECK_FIELD(StatusInfo, subStatus, 10);
PRNSTAT_CHECK_FIELD(StatusInfo, statusFlags, 12);
PRNSTAT_CHECK_FIELD(StatusInfo, alertBits, 14);
PRNSTAT_CHECK_FIELD(StatusInfo, detail, 16);
PRNSTAT_CHECK_FIELD(StatusInfo, name, 20);
PRNSTAT_CHECK_FIELD(StatusInfo, counter1, 24);
PRNSTAT_CHECK_FIELD(StatusInfo, counter2, 28);
PRNSTAT_CHECK_FIELD(StatusInfo, level1, 32);
PRNSTAT_CHECK_FIELD(StatusInfo, level2, 33);
PRNSTAT_CHECK_FIELD(StatusInfo, reserved34, 34);
PRNSTAT_CHECK_FIELD(StatusInfo, countA, 36);
PRNSTAT_CHECK_FIELD(StatusInfo, itemsA, 40);
PRNSTAT_CHECK_FIELD(StatusInfo, reserved44, 44);
PRNSTAT_CHECK_FIELD(StatusInfo, countB, 48);
PRNSTAT_CHECK_FIELD(StatusInfo, itemsB, 52);
PRNSTAT_CHECK_FIELD(StatusInfo, extraValue, 56);
PRNSTAT_CHECK_FIELD(StatusInfo, countC, 60);
PRNSTAT_CHECK_FIELD(StatusInfo, itemsC, 64);
PRNSTAT_CHECK_FIELD(StatusInfo, conditionMask, 68);
PRNSTAT_CHECK_FIELD(StatusInfo, errorConditionMask, 72);
PRNSTAT_CHECK_FIELD(StatusInfo, reserved76, 76);

PRNSTAT_CHECK_SIZE(DependTableInfo, 20);
PRNSTAT_CHECK_FIELD(DependTableInfo, tableId, 0);
PRNSTAT_CHECK_FIELD(DependTableInfo, rowSize, 4);
PRNSTAT_CHECK_FIELD(DependTableInfo, rowCount, 8);
PRNSTAT_CHECK_FIELD(DependTableInfo, reserved, 12);
PRNSTAT_CHECK_FIELD(DependTableInfo, rows, 16);

PRNSTAT_CHECK_SIZE(StatusEntry, 68);
PRNSTAT_CHECK_FIELD(StatusEntry, keyType, 0);
PRNSTAT_CHECK_FIELD(StatusEntry, lowCode, 4);
PRNSTAT_CHECK_FIELD(StatusEntry, highCode, 8);
PRNSTAT_CHECK_FIELD(StatusEntry, groupSize, 12);
PRNSTAT_CHECK_FIELD(StatusEntry, entryFlags, 16);
PRNSTAT_CHECK_FIELD(StatusEntry, firstId, 20);
PRNSTAT_CHECK_FIELD(StatusEntry, secondId, 24);
PRNSTAT_CHECK_FIELD(StatusEntry, subIndex, 28);
PRNSTAT_CHECK_FIELD(StatusEntry, auxIndex, 32);
PRNSTAT_CHECK_FIELD(StatusEntry, categoryId, 36);
PRNSTAT_CHECK_FIELD(StatusEntry, firstExtraId, 40);
PRNSTAT_CHECK_FIELD(StatusEntry, secondExtraId, 44);
PRNSTAT_CHECK_FIELD(StatusEntry, extraFlags, 48);
PRNSTAT_CHECK_FIELD(StatusEntry, reserved1, 52);
PRNSTAT_CHECK_FIELD(StatusEntry, classNumber, 56);
PRNSTAT_CHECK_FIELD(StatusEntry, markFlags, 60);
PRNSTAT_CHECK_FIELD(StatusEntry, reserved2, 64);

PRNSTAT_CHECK_SIZE(ClassEntry, 12);
PRNSTAT_CHECK_FIELD(ClassEntry, key, 0);
PRNSTAT_CHECK_FIELD(ClassEntry, classNumber, 4);
PRNSTAT_CHECK_FIELD(ClassEntry, classFlags, 8);

PRNSTAT_CHECK_SIZE(TaggedCodeEntry, 8);
PRNSTAT_CHECK_FIELD(TaggedCodeEntry, kind, 0);
PRNSTAT_CHECK_FIELD(TaggedCodeEntry, taggedCode, 4);

PRNSTAT_CHECK_SIZE(SubIndexIdEntry, 20);
PRNSTAT_CHECK_FIELD(SubIndexIdEntry, lowCode, 0);
PRNSTAT_CHECK_FIELD(SubIndexIdEntry, subIndex, 4);
PRNSTAT_CHECK_FIELD(SubIndexIdEntry, firstId, 8);
PRNSTAT_CHECK_FIELD(SubIndexIdEntry, secondId, 12);
PRNSTAT_CHECK_FIELD(SubIndexIdEntry, reserved, 16);

PRNSTAT_CHECK_SIZE(NumberEntry, 4);
PRNSTAT_CHECK_FIELD(NumberEntry, number, 0);

PRNSTAT_CHECK_SIZE(ZeroEntry, 8);
PRNSTAT_CHECK_FIELD(ZeroEntry, words, 0);

/* ---- Exports (ordinals 2 to 12) ----
 * Each is declared twice over: as a function, for hosts that link with the
 * import library, and as a PFN_ pointer type, for hosts that load the DLL
 * at run time (GetProcAddress by name or by PRNSTAT_ORDINAL_*). */

/* 2: builds a record from one reply. form: PRNSTAT_FORM_ZKR (any non-zero
 * value) or PRNSTAT_FORM_PACKET; `reserved` is never read. *out is null on
 * every failure; on success the host owns the record and releases it with
 * DeleteStatusInfo. In this order, the first failure deciding:
 * - a null out or reply: ERR_BAD_PARAM;
 * - the block is sized from the SetBaseInfo counts: a size beyond 32 bits is
 *   ERR_BAD_PARAM, before any allocation;
 * - the block is made (and zeroed) before the reply is read: ERR_NO_MEMORY
 *   when it cannot be, as for counts 0x3FFFFF00,0,0 in a 32-bit process;
 * - the reply: too short, ERR_BAD_SIZE; then its format. A ZKR reply's prefix
 *   and first digit pair (ERR_BAD_REPLY), then the kind that pair gives:
 *   not 0x51, ERR_UNEXPECTED_REPLY, before any later pair is read; then the
 *   later pairs (ERR_BAD_REPLY). A packet's signature (ERR_BAD_REPLY);
 * - the counts against the form, by the decoder: beyond what a reply carries
 *   (PRNSTAT_ZKR_MAX_COUNT_* for a ZKR reply, PRNSTAT_PACKET_MAX_COUNT_* for a
 *   binary packet) they give ERR_BAD_PARAM, after the block was made: counts
 *   20000000,0,0 cost an 80 MB block before they are refused;
 * - a packet's status code 16 without detail state 2 (ERR_FAILED), then status
 *   code 0 (ERR_BAD_PARAM). */
PRNSTAT_API int32_t PRNSTAT_CALL CreateStatusInfo(StatusInfo** out, const void* reply,
                                                  uint32_t replyLength, uint32_t reserved,
                                                  uint32_t form) PRNSTAT_NOEXCEPT;
typedef int32_t(PRNSTAT_CALL* PFN_CreateStatusInfo)(StatusInfo** out, const void* reply,
                                                    uint32_t replyLength, uint32_t reserved,
                                                    uint32_t form);

/* 3: makes an independent copy of a record. A record whose infoSize
 * disagrees with the size its own counts give is refused (ERR_BAD_PARAM).
 * Unlike CreateStatusInfo, a failing call leaves *out as it was: set it to
 * NULL before the call. */
PRNSTAT_API int32_t PRNSTAT_CALL CloneStatusInfo(StatusInfo** out,
                                                 const StatusInfo* source) PRNSTAT_NOEXCEPT;
typedef int32_t(PRNSTAT_CALL* PFN_CloneStatusInfo)(StatusInfo** out, const StatusInfo* source);

/* 4: releases a record made by CreateStatusInfo or CloneStatusInfo. */
PRNSTAT_API int32_t PRNSTAT_CALL DeleteStatusInfo(StatusInfo* record) PRNSTAT_NOEXCEPT;
typedef int32_t(PRNSTAT_CALL* PFN_DeleteStatusInfo)(StatusInfo* record);

/* 5: sets the item counts of records created afterwards (all 0 at load). */
PRNSTAT_API int32_t PRNSTAT_CALL SetBaseInfo(uint32_t countA, uint32_t countB,
                                             uint32_t countC) PRNSTAT_NOEXCEPT;
typedef int32_t(PRNSTAT_CALL* PFN_SetBaseInfo)(uint32_t countA, uint32_t countB, uint32_t countC);

/* 6: version versionType 1 to 4: "3.00", 0x30000, "1.00", 0x10000. Writes 5
 * bytes (text with its NUL) or 4 bytes (number), nothing more. */
PRNSTAT_API int32_t PRNSTAT_CALL GetOrvVersion(void* buffer, int32_t bufferSize,
                                               int32_t versionType) PRNSTAT_NOEXCEPT;
typedef int32_t(PRNSTAT_CALL* PFN_GetOrvVersion)(void* buffer, int32_t bufferSize,
                                                 int32_t versionType);

/* 7: this model has no dependent procedures; always ERR_BAD_PARAM. */
PRNSTAT_API int32_t PRNSTAT_CALL ExecDependProc(uint32_t argument1, uint32_t argument2,
                                                uint32_t argument3, uint32_t argument4,
                                                uint32_t argument5) PRNSTAT_NOEXCEPT;
typedef int32_t(PRNSTAT_CALL* PFN_ExecDependProc)(uint32_t argument1, uint32_t argument2,
                                                  uint32_t argument3, uint32_t argument4,
                                                  uint32_t argument5);

/* 8: describes dependency table tableId (PRNSTAT_TABLE_*, 1 to 9), all nine
 * for PRNSTAT_TABLE_ALL (-1), or, for 0, one empty descriptor (tableId,
 * rowSize and rowCount 0; rows and reserved keep the caller's values).
 * Returns the number of descriptors written (1, or 9 for -1).
 * A null infos is refused with ERR_BAD_PARAM before the size is looked at,
 * even when the caller only wants to know the size needed.
 * When bufferSize is smaller than 20 bytes per descriptor, the call returns
 * ERR_BUFFER_TOO_SMALL and leaves the array as it was.
 * neededSize receives the size needed in that case only, and may be null;
 * every other call leaves the value it points to unchanged. */
PRNSTAT_API int32_t PRNSTAT_CALL GetDependTableInfo(int32_t tableId, DependTableInfo* infos,
                                                    int32_t bufferSize,
                                                    int32_t* neededSize) PRNSTAT_NOEXCEPT;
typedef int32_t(PRNSTAT_CALL* PFN_GetDependTableInfo)(int32_t tableId, DependTableInfo* infos,
                                                      int32_t bufferSize, int32_t* neededSize);

/* 9: the model's number for an ID. */
PRNSTAT_API int32_t PRNSTAT_CALL GetIDValue(int32_t id, int32_t* value) PRNSTAT_NOEXCEPT;
typedef int32_t(PRNSTAT_CALL* PFN_GetIDValue)(int32_t id, int32_t* value);

/* 10: the model's text for an ID, NUL-terminated; returns its length. A null
 * buffer is ERR_NULL_BUFFER whatever the ID (checked first); an unknown ID
 * ERR_BAD_PARAM; a buffer too small for the text and its NUL
 * ERR_BUFFER_TOO_SMALL. */
PRNSTAT_API int32_t PRNSTAT_CALL GetIDString(int32_t id, char* buffer,
                                             int32_t bufferSize) PRNSTAT_NOEXCEPT;
typedef int32_t(PRNSTAT_CALL* PFN_GetIDString)(int32_t id, char* buffer, int32_t bufferSize);

/* 11: the host's paper-size resource number for a paper size code. */
PRNSTAT_API int32_t PRNSTAT_CALL GetPaperSzResourceID(int32_t paperSize,
                                                      int32_t* resourceID) PRNSTAT_NOEXCEPT;
typedef int32_t(PRNSTAT_CALL* PFN_GetPaperSzResourceID)(int32_t paperSize, int32_t* resourceID);

/* 12: carries the consumable part of one record into another of its shape.
 * First each record is held to its own counts: one whose infoSize disagrees
 * with them is refused (ERR_BAD_PARAM), nothing written, even when the two
 * sizes also differ. Then records of different infoSize: ERR_BAD_SIZE,
 * nothing written. Records of the same infoSize but different counts:
 * ERR_BAD_SIZE after the ten consumable header fields (statusFlags,
 * alertBits, counter1, counter2, level1, level2, both masks, extraValue,
 * auxFlag) are copied; the arrays are not. */
PRNSTAT_API int32_t PRNSTAT_CALL CopyConsumeData(const StatusInfo* source,
                                                 StatusInfo* destination) PRNSTAT_NOEXCEPT;
typedef int32_t(PRNSTAT_CALL* PFN_CopyConsumeData)(const StatusInfo* source,
                                                   StatusInfo* destination);

#if defined(__cplusplus)
} /* extern "C" */

#include <memory>

namespace prnstat {
/* Owns a record and releases it through the module. A host linked with the
 * import library uses the default; a host that loads the DLL at run time
 * passes the DeleteStatusInfo it found:
 *   prnstat::StatusInfoPtr record(raw, prnstat::StatusInfoDeleter(deleteFound));
 * Only the default constructor refers to the imported DeleteStatusInfo, so a
 * host that never uses it needs no import library. */
struct StatusInfoDeleter {
  PFN_DeleteStatusInfo release;
  StatusInfoDeleter() noexcept : release(&::DeleteStatusInfo) {}
  explicit StatusInfoDeleter(PFN_DeleteStatusInfo function) noexcept : release(function) {}
  void operator()(StatusInfo* record) const noexcept {
    if (release != nullptr) release(record);
  }
};
using StatusInfoPtr = std::unique_ptr<StatusInfo, StatusInfoDeleter>;
}  // namespace prnstat
#endif

#endif /* RC_INVOKED */
#endif /* PRNSTAT_H */
