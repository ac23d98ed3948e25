// The room's set-up, the scenario's events and typed text: the shared core, with the demo's renderer
// and its UTF-8 input.
#include "room.h"

#include "render/gbk_text.h"
#include "render/sdl_renderer.h"

namespace demo {

Room::Room(IPanelPair* pair, SdlHostRenderer* renderer, HotZones* zones) : RoomCore(pair, zones), renderer_(renderer) {}

bool Room::Start(std::string* error) {
    char message[256];
    if (RoomCore::Start(renderer_, message, sizeof message)) return true;
    *error = message;
    return false;
}

void Room::Apply(const ScenarioEvent& event, double nowMs) {
    nowMs_ = nowMs;
    RoomCore::Apply(event);
}

void Room::TypeText(const std::string& utf8) {
    for (uint32_t cp : DecodeUtf8(utf8)) {
        if (cp < 0x20) continue;
        std::string gbk;
        if (!Utf8ToGbk(EncodeUtf8(cp), &gbk)) continue; // not representable in GBK: left out
        if (FieldLength() + static_cast<int>(gbk.size()) > FieldBytes) break;
        TypeGbk(gbk.data(), static_cast<int>(gbk.size()));
    }
}

} // namespace demo
