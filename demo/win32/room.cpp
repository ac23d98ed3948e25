// The room's set-up: the shared core with the host's GDI renderer.
#include "room.h"

#include "gdi_renderer.h"

Room::Room(IPanelPair* pair, GdiRenderer* renderer, HotZones* zones) : RoomCore(pair, zones), renderer_(renderer) {}

bool Room::Start(char* error, int errorCapacity) { return RoomCore::Start(renderer_, error, errorCapacity); }
