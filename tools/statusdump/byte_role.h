// What a reply byte is to the module: the roles explain gives each run of
// bytes, and the words the documents give them.
#pragma once

namespace statusdump {

enum class Role {
  kPrefix,       // ZKR bytes that must hold their value, outside the hex runs
  kSignature,    // packet bytes that must hold (some of) their values
  kCheck,        // bytes checked by the module that land in no field
  kUnused,       // bytes that change nothing
  kHeaderField,  // the header fields of StatusInfo
  kDetailField,
  kItemLevel,
  kStateByte,
  kItemElement,  // array C
  kNameText,
};

// "prefix", "header field", "not used by the record", ...
constexpr const char* RoleName(Role role) {
  switch (role) {
    case Role::kPrefix:
      return "prefix";
    case Role::kSignature:
      return "signature";
    case Role::kCheck:
      return "checked";
    case Role::kUnused:
      return "not used by the record";
    case Role::kHeaderField:
      return "header field";
    case Role::kDetailField:
      return "detail field";
    case Role::kItemLevel:
      return "item level";
    case Role::kStateByte:
      return "state byte";
    case Role::kItemElement:
      return "item element";
    case Role::kNameText:
      return "name text";
  }
  return "?";
}

}  // namespace statusdump
