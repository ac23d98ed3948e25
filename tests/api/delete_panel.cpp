// Compiled only, by tests/api/CMakeLists.txt: a host may destroy the panel pair, but not the panels the
// pair owns. With DELETE_PLAYER_LIST or DELETE_CHAT_PANEL defined this must not compile, because the
// panel's destructor is protected; without either it must compile cleanly (the control).
#include "roompanels/roompanels.h"

void EndSession(IPanelPair* panels) {
#if defined(DELETE_PLAYER_LIST)
    delete panels->GetPlayerList();
#elif defined(DELETE_CHAT_PANEL)
    delete panels->GetChatPanel();
#endif
    panels->Release();
    DestroyPanelPair(panels);
}
