// Placeholder bodies until the chat panel lands.
#include "chat/chat_panel.h"

CChatPanel::CChatPanel() = default;
CChatPanel::~CChatPanel() = default;
int CChatPanel::Init(IHostRenderer* renderer, IHotZoneSink* hotZones) { return renderer && hotZones ? 1 : 0; }
void CChatPanel::Release() {}
void CChatPanel::UpdateUser(const PlayerInfo*) {}
void CChatPanel::RemoveUser(int) {}
void CChatPanel::SetPanelId(int) {}
int CChatPanel::GetHistoryCount() { return 0; }
int CChatPanel::GetAnnouncementCount() { return 0; }
void CChatPanel::SetAnnouncementCapacity(int) {}
void CChatPanel::AddMessage(const ChatMessage*) {}
void CChatPanel::SetBanner(int, const char*) {}
void CChatPanel::SetTrackRect(const RECT*) {}
void CChatPanel::SetThumbPos(int) {}
float CChatPanel::GetReserved() { return 0.0f; }
void CChatPanel::OpenLink(int, intptr_t) {}
void CChatPanel::Paint(void*) {}
void CChatPanel::SetActive(int) {}
int CChatPanel::IsActive() { return 0; }
void CChatPanel::ScrollUp() {}
void CChatPanel::ScrollDown() {}
void CChatPanel::SetRect(const RECT*) {}
void CChatPanel::GetRect(RECT*) {}
void CChatPanel::GetAuxRect(RECT*) {}
void CChatPanel::SetReserved(int) {}
void CChatPanel::HandlePacket(int, const void*) {}
void CChatPanel::SetListener(IChatListener*) {}
void CChatPanel::SetSelfId(int) {}
void CChatPanel::Clear() {}
