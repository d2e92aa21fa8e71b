#include "tables/id_tables.h"

#include <array>
#include <cstring>

#include "prnstat.h"

namespace prnstat {
namespace {

// Rows are searched from the first; the row with id 0 ends each table and
// answers the ID 0 itself.
struct IDValueRow {
  std::int32_t id;
  std::int32_t value;
};

constexpr std::array<IDValueRow, 5> IDValueTable = {{
    {1, 6010}, {21, 0}, {22, 1}, {23, 0}, {0, 0},  // end row
}};

struct IDStringRow {
  std::int32_t id;
  const char* text;  // null: no text
};

// This model has no ID texts: the end row alone.
constexpr std::array<IDStringRow, 1> IDStringTable = {{
    {0, nullptr},  // end row
}};

// The first row whose id is `id`, the end row answering for 0; null when the
// end row is reached without a match.
template <typename Row, std::size_t N>
const Row* FindRow(const std::array<Row, N>& table, std::int32_t id) noexcept {
  for (const Row& row : table) {
    if (row.id == id) {
      return &row;
    }
    if (row.id == 0) {
      break;
    }
  }
  return nullptr;
}

}  // namespace

std::int32_t LookUpIdValue(std::int32_t id, std::int32_t* value) noexcept {
  if (value == nullptr) {
    return ERR_BAD_PARAM;
  }
  const IDValueRow* row = FindRow(IDValueTable, id);
  if (row == nullptr) {
    return ERR_BAD_PARAM;
  }
  *value = row->value;
  return RESULT_OK;
}

std::int32_t CopyIdString(std::int32_t id, char* buffer, std::int32_t bufferSize) noexcept {
  if (buffer == nullptr) {
    return ERR_NULL_BUFFER;
  }
  const IDStringRow* row = FindRow(IDStringTable, id);
  if (row == nullptr) {
    return ERR_BAD_PARAM;
  }
  const std::size_t length = row->text != nullptr ? std::strlen(row->text) : 0;
  if (bufferSize < 0 || static_cast<std::size_t>(bufferSize) < length + 1) {
    return ERR_BUFFER_TOO_SMALL;
  }
  if (length > 0) {
    std::memcpy(buffer, row->text, length);
  }
  buffer[length] = '\0';
  return static_cast<std::int32_t>(length);
}

}  // namespace prnstat
