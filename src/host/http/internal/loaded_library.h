// Shared by the libraries the engine opens at run time: binding their functions, using them once open.
#pragma once

#include <dlfcn.h>

#include <cstdlib>
#include <string>
#include <type_traits>

#include "core/result.h"

namespace vexlo::host::http {

// Looks `name` up in the opened library `handle` into `function`; the first name that is missing
// is kept in `missing`, so one check after all the lookups tells what the library lacks.
template <class Function>
void bindFunction(void* handle, Function& function, const char* name, std::string& missing) {
  function = reinterpret_cast<std::remove_reference_t<Function>>(dlsym(handle, name));
  if (!function && missing.empty()) missing = name;
}

// The library an exchange session opened: code that runs only inside a started session may not
// find it closed, and stops the process if it does.
template <class Library>
const Library& openedLibrary(const core::Result<const Library*>& opened) {
  if (!opened) std::abort();
  return **opened;
}

}  // namespace vexlo::host::http
