#pragma once
// The program's version, the project's own from the build (CMakeLists.txt).

namespace statorium {

/// The version of the desktop program and the batch program, e.g. "0.1.0".
inline const char* programVersion() {
  return STATORIUM_VERSION;
}

}  // namespace statorium
