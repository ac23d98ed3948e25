// Room: the sample host itself. The room's logic (panel pair, listener, swap handler, players, status
// lines and text field) is the shared RoomCore; this adds the frame drawn around the two panels with
// GDI (titles, list header, information box, status lines, text field). Geometry comes from the Linux
// demo's layout (demo/layout.h), so both hosts look alike.
#pragma once

#include "host.h"

#include "common/room_core.h"

class GdiRenderer;
class Surface;

class Room final : public RoomCore {
public:
    // The pair is owned from here on (released and destroyed by the destructor); the renderer and the
    // zones are borrowed and outlive the room.
    Room(IPanelPair* pair, GdiRenderer* renderer, HotZones* zones);

    // Initialises the pair and sets up both panels; false with error set.
    bool Start(char* error, int errorCapacity);

    // Draws a whole frame onto surface: the host's parts, then both panels' Paint, collecting zones.
    void Paint(Surface* surface, double nowMs);

private:
    void PaintFrame();
    void PaintInfo();
    void PaintField();
    void Line(const char* text, int x, int y, uint32_t colour);
    auto Labels();

    GdiRenderer* renderer_;
    double nowMs_ = 0;
};
