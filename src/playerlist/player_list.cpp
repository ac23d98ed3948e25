// Placeholder bodies until the player list lands.
#include "playerlist/player_list.h"

CPlayerList::CPlayerList() = default;
CPlayerList::~CPlayerList() = default;
int CPlayerList::Init(IHostRenderer* renderer, IHotZoneSink* hotZones) { return renderer && hotZones ? 1 : 0; }
void CPlayerList::Release() {}
void CPlayerList::SetListIdentity(int, int) {}
void CPlayerList::SetRect(const RECT*) {}
void CPlayerList::SetSelfId(int) {}
void CPlayerList::UpdatePlayer(const PlayerInfo*) {}
void CPlayerList::RemovePlayer(int) {}
void CPlayerList::Paint(void*) {}
void CPlayerList::HandlePointer(const PointerEvent*) {}
void CPlayerList::ScrollUp() {}
void CPlayerList::ScrollDown() {}
void CPlayerList::SetActive(int) {}
int CPlayerList::IsActive() { return 0; }
int CPlayerList::GetPlayerIdAt(int) { return 0; }
void CPlayerList::SetColumn(int, int, int, int) {}
void CPlayerList::Clear() {}
void CPlayerList::SetSwapHandler(ISwapHandler*) {}
