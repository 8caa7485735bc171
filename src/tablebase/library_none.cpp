// The tablebase library of a build without the Gaviota probing library: it finds no tables,
// so the engine runs as it does without a tablebase folder.
#if !RAVENMOOR_GAVIOTA

#include "tablebase/library.h"

#include "shell/channels.h"

// ---- Public routines -------------------------------------------------------------------------

int TbFindTables(const char*) {
    ConsoleLine("Error (built without a tablebase library): tablebases cannot be used");
    return 0;
}
int TbSetCache(void*, std::int64_t) { return 0; }
int TbTableOf(const std::int32_t*) { return 0; }
int TbCanProbe(int, int) { return 0; }
std::int32_t TbPositionIndex(int, int, const std::int32_t*, const std::int32_t*, int, int) {
    return -1;
}
int TbProbe(int, int, std::int64_t) { return TableValueUnknown; }

#endif  // !RAVENMOOR_GAVIOTA
