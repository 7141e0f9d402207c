#pragma once
// Writing small statobject files for the tests.

#include <string>
#include <vector>

#include "core/model/statsobject.h"
#include "tests/support/tempdir.h"

namespace statorium::test {

/// Writes a statobject named `objectName` with the given properties to `name` in `dir`; returns
/// its path.
inline std::string writeStaFile(const TempDir& dir, const std::string& name,
                                const std::vector<std::vector<long double>>& props,
                                const std::string& objectName = "x") {
  TStatsObject obj;
  obj.name = objectName;
  for (const std::vector<long double>& p : props) obj.addValues(TValues(p));
  const std::string path = dir.file(name);
  obj.writeObject(path);
  return path;
}

}  // namespace statorium::test
