#pragma once
// Songs imported before the library kept sizes get theirs here, once: one
// status call per such song, then never again. The window runs it after its
// first refresh and `orvanta-cli player list` before its total.

#include "database/LibraryPath.h"

namespace orvanta {

class TSqliteDatabase;

// Writes the size of every song whose size the library does not keep and
// whose file exists; returns how many it wrote. A song whose file is gone
// stays without one (it counts 0).
int FillMissingSongSizes(TSqliteDatabase& Database);

}  // namespace orvanta
