// The library's only export.
#include <new>

#include "boundary/panel_pair.h"
#include "roompanels/roompanels.h"

#if defined(_WIN32)
#define ROOMPANELS_EXPORT
#else
#define ROOMPANELS_EXPORT __attribute__((visibility("default")))
#endif

// With nothrow, a failed allocation skips the constructor and returns null, so no bad_alloc
// reaches the host.
extern "C" ROOMPANELS_EXPORT IPanelPair* CreateOldMjVARO(void) { return new (std::nothrow) CPanelPair(); }
