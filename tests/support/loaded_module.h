// The built module loaded at run time, as a host loads it: by file name with
// dlopen on Linux and LoadLibrary on Windows. Also tells how the memory that
// holds an address may be accessed, from /proc/self/maps or VirtualQuery.
#pragma once

#include <optional>
#include <string>

namespace prnstat::test {

class LoadedModule {
 public:
  explicit LoadedModule(const char* path);
  ~LoadedModule();
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  bool Loaded() const { return handle_ != nullptr; }
  const std::string& Error() const { return error_; }
  // The HMODULE on Windows, the dlopen handle elsewhere.
  void* Handle() const { return handle_; }
  // The export's address, or null when the module has no such export.
  void* Find(const char* name) const;
  template <typename Function>
  Function* FindAs(const char* name) const {
    return reinterpret_cast<Function*>(Find(name));
  }

 private:
  void* handle_ = nullptr;
  std::string error_;
};

struct MemoryAccess {
  bool readable;
  bool writable;  // copy-on-write counts as writable
};
// How the mapping that holds `address` may be accessed; empty when nothing
// is mapped there.
std::optional<MemoryAccess> AccessAt(const void* address);

}  // namespace prnstat::test
