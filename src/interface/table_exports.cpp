// Exports of the model table queries. Each forwards to the module's own
// operation; none can throw.
#include "platform/platform.h"
#include "tables/depend_tables.h"
#include "tables/id_tables.h"
#include "tables/paper_size.h"
#include "tables/version.h"

extern "C" {

// The size is signed and passed on as it came, so a zero or negative one reaches WriteOrvVersion
// unchanged.
std::int32_t PRNSTAT_CALL GetOrvVersion(void* buffer, std::int32_t bufferSize,
                                        std::int32_t versionType) noexcept {
  return prnstat::WriteOrvVersion(buffer, bufferSize, versionType);
}

// The five arguments are unnamed and unread, so the answer cannot depend on them; they stay
// because they are part of the signature callers use.
std::int32_t PRNSTAT_CALL ExecDependProc(std::uint32_t /*argument1*/, std::uint32_t /*argument2*/,
                                         std::uint32_t /*argument3*/, std::uint32_t /*argument4*/,
                                         std::uint32_t /*argument5*/) noexcept {
  return prnstat::RefuseDependProc();
}

std::int32_t PRNSTAT_CALL GetDependTableInfo(std::int32_t tableId, DependTableInfo* infos,
                                             std::int32_t bufferSize,
                                             std::int32_t* neededSize) noexcept {
  return prnstat::DescribeDependTables(tableId, infos, bufferSize, neededSize);
}

// The return value and the looked-up value travel apart: the first is what LookUpIdValue returns,
// the second goes through the pointer.
std::int32_t PRNSTAT_CALL GetIDValue(std::int32_t id, std::int32_t* value) noexcept {
  return prnstat::LookUpIdValue(id, value);
}

std::int32_t PRNSTAT_CALL GetIDString(std::int32_t id, char* buffer,
                                      std::int32_t bufferSize) noexcept {
  return prnstat::CopyIdString(id, buffer, bufferSize);
}

// As in GetIDValue, the answer goes through the pointer, so the returned number is not the
// resource ID.
std::int32_t PRNSTAT_CALL GetPaperSzResourceID(std::int32_t paperSize,
                                               std::int32_t* resourceID) noexcept {
  return prnstat::LookUpPaperSzResource(paperSize, resourceID);
}

}  // extern "C"
