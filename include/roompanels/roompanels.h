// roompanels: a chat panel and a player list that a host draws inside its own window.
//
// Include this one header. The library exports a single function, CreateOldMjVARO; everything else is
// reached through the interfaces declared here. All calls come from the host's user-interface thread.
// Texts are GBK bytes.
//
// The headers need C++11 (typed enums, noexcept, = default): with Microsoft's compiler, Visual C++
// 2015 (version 19.0, _MSC_VER 1900) or later. On Windows the library is a drop-in for an existing
// client: an executable built with the Microsoft compiler and the shared class library loads it as
// it is, with no recompiling (see abi.h).
#pragma once

#include "roompanels/chat_panel.h"
#include "roompanels/chat_records.h"
#include "roompanels/cstring.h"
#include "roompanels/host.h"
#include "roompanels/panel_pair.h"
#include "roompanels/player_info.h"
#include "roompanels/player_list.h"
#include "roompanels/rect.h"

// Returns a new, empty panel pair (null if it cannot be allocated); destroy it with DestroyPanelPair
// (panel_pair.h), which is delete except under MinGW g++, where delete does not compile.
extern "C" IPanelPair* CreateOldMjVARO(void);

// For hosts that load the library at run time (dlsym / GetProcAddress with "CreateOldMjVARO").
typedef IPanelPair* (*CreateOldMjVAROFunc)(void);
