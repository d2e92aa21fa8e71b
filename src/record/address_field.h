// The 32-bit pointer fields of host-visible layouts (record areas, table
// rows). On 32-bit builds they hold the address itself; on 64-bit test
// builds, where the layout keeps its 32-bit fields, the low half of it.
#pragma once

#include <cstdint>
#include <type_traits>

namespace prnstat {

inline std::uint32_t AddressValue(const void* address) noexcept {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address));
}

// A pointer field's 32-bit value, whether the field is a pointer (32-bit
// builds) or a plain number (64-bit ones).
template <typename Field>
std::uint32_t FieldValue(Field field) noexcept {
  if constexpr (std::is_pointer_v<Field>) {
    return AddressValue(field);
  } else {
    return field;
  }
}

template <typename Field, typename Target>
void StoreAddress(Field& field, Target* address) noexcept {
  if constexpr (std::is_pointer_v<Field>) {
    field = static_cast<Field>(
        static_cast<std::conditional_t<std::is_const_v<Target>, const void*, void*>>(address));
  } else {
    static_assert(std::is_same_v<Field, std::uint32_t>);
    field = AddressValue(address);
  }
}

}  // namespace prnstat
