// Room: the demo host itself. The room's logic (panel pair, listener, swap handler, players, status
// lines and text field) is the shared RoomCore; this adds the demo's own edges: typed UTF-8 into the
// GBK field, the frame drawn around the two panels with SDL (titles, player list header, information
// box, status lines, text field) and the pacing of paints.
#pragma once

#include <string>

#include "roompanels/roompanels.h"

#include "common/room_core.h"

namespace demo {

class SdlHostRenderer;

class Room final : public RoomCore {
public:
    // The pair is owned from here on (released and deleted by the destructor); the renderer and
    // the zones are borrowed and must outlive the room.
    Room(IPanelPair* pair, SdlHostRenderer* renderer, HotZones* zones);

    // Initialises the pair and sets up both panels; false with error set.
    bool Start(std::string* error);

    void Apply(const ScenarioEvent& event, double nowMs);
    // Draws a whole frame: the host's parts, then both panels' Paint, collecting their zones.
    void Paint(double nowMs);
    // Whether a frame at nowMs would differ from the last one painted when nothing else happened: the
    // stored announcements age with every paint of the chat panel, the clock shows seconds and the
    // caret blinks. Input and scenario events are the caller's to count.
    bool NeedsPaint(double nowMs) const;

    // Text for the field (UTF-8): characters that GBK cannot hold are left out, and typing stops
    // where the field is full.
    void TypeText(const std::string& utf8);

private:
    void PaintFrame();
    void PaintInfo();
    void PaintField();

    SdlHostRenderer* renderer_;
    double nowMs_ = 0;
};

} // namespace demo
