// A minimal host: loads the component at run time, shows both panels and prints what one frame draws.
//
//   minimal_host [LIBRARY]   (default: libroompanels.so beside the program; rank.ini and data/ too)
//
// Built against the public headers only. A real host draws where this one prints; the calls and their
// order are the same.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "roompanels/roompanels.h"

namespace {

// Prints a text as ASCII, non-ASCII bytes (GBK) as \xNN.
std::string Printable(const char* text) {
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        char hex[8];
        std::snprintf(hex, sizeof hex, *p < 0x80 ? "%c" : "\\x%02X", *p);
        out += hex;
    }
    return out;
}

class PrintedImage final : public IHostImage {
public:
    explicit PrintedImage(std::string name) : name_(std::move(name)) {}
    void Draw(void*, int x, int y, int) override { std::printf("  image %-12s at (%d, %d)\n", name_.c_str(), x, y); }

private:
    std::string name_;
};

// The renderer owns the images it loads and deletes them when the component hands them back.
class PrintingRenderer final : public IHostRenderer {
public:
    IHostImage* LoadImage(const char* path) override {
        FILE* f = std::fopen(path, "rb");
        if (!f) return nullptr;
        std::fclose(f);
        const std::string full = path;
        return new PrintedImage(full.substr(full.find_last_of('/') + 1));
    }
    void ReleaseImage(IHostImage** image) override {
        delete static_cast<PrintedImage*>(*image);
        *image = nullptr;
    }
    void DrawText(void*, CStringArg arg, int x, int y, uint32_t colour, int) override {
        const CString text = TakeTextArg(arg); // the host's own reference to the text
        // One character cell is 6 pixels wide, a double-byte character two cells.
        std::printf("  text  at (%d, %d) colour %08X \"%s\"\n", x, y, colour, Printable(text.GetString()).c_str());
    }
    void DrawLine(void*, int x1, int y1, int x2, int, uint32_t, int) override {
        std::printf("  line  from (%d, %d) to x %d\n", x1, y1, x2);
    }
    void HighlightRect(void*, int left, int top, int width, int height, uint32_t) override {
        std::printf("  highlight (%d, %d) %d x %d\n", left, top, width, height);
    }
    void ShadeRect(void*, int left, int top, int width, int height, uint32_t) override {
        std::printf("  shade (%d, %d) %d x %d\n", left, top, width, height);
    }
};

// Keeps the clickable zones of the last frame; a click is looked up in them.
class ZoneList final : public IHotZoneSink {
public:
    struct Zone {
        int left, top, width, height, ownerId;
        intptr_t payload;
    };
    void AddZone(int left, int top, int width, int height, int ownerId, intptr_t payload) override {
        zones.push_back({left, top, width, height, ownerId, payload});
    }
    const Zone* At(int x, int y) const {
        for (const Zone& z : zones)
            if (x >= z.left && x < z.left + z.width && y >= z.top && y < z.top + z.height) return &z;
        return nullptr;
    }
    std::vector<Zone> zones;
};

enum : int { ChatId = 1, ListId = 2, RowZoneBase = 1000, SelfId = 11 };

PlayerInfo Player(int id, const char* name, int score, int seat, int flags) {
    PlayerInfo p = {};
    p.id = id;
    std::snprintf(p.name, sizeof p.name, "%s", name);
    p.score = score;
    p.extraNumber = seat;
    p.flags = flags;
    return p;
}

void PaintFrame(IPanelPair* panels, ZoneList* zones, void* target) {
    zones->zones.clear(); // every paint hands over the zones again
    panels->GetChatPanel()->Paint(target);
    panels->GetPlayerList()->Paint(target);
}

} // namespace

int main(int argc, char** argv) {
    const std::string self = argv[0];
    const std::string path = argc > 1 ? argv[1] : self.substr(0, self.find_last_of('/') + 1) + "libroompanels.so";
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto create = library ? reinterpret_cast<CreateOldMjVAROFunc>(dlsym(library, "CreateOldMjVARO")) : nullptr;
    IPanelPair* panels = create ? create() : nullptr;
    if (!panels) {
        std::fprintf(stderr, "minimal_host: cannot load %s\n", path.c_str());
        if (library) dlclose(library);
        return 1;
    }

    PrintingRenderer renderer;
    ZoneList zones;
    if (panels->Init(&renderer, &zones)) {
        // Rectangles in the host's drawing coordinates: the chat panel is 40 cells x 5 rows.
        const RECT chat = {10, 10, 250, 110};
        const RECT list = {270, 10, 470, 110};
        panels->SetChatPanelId(ChatId);               // owner id of link zones
        panels->SetListIdentity(ListId, RowZoneBase); // owner id and first payload of row zones
        panels->SetChatRect(&chat);
        panels->SetListRect(&list);
        panels->SetSelfId(SelfId);
        panels->SetAllowBothActive(1); // otherwise turning one panel on turns the other off
        panels->SetActive(TargetBoth, 1);

        // Columns are placed in drawing coordinates for the top row; rows follow 20 pixels apart.
        IPlayerList* players = panels->GetPlayerList();
        players->SetColumn(ColumnVipBadge, 272, 10, 1);
        players->SetColumn(ColumnName, 290, 10, 1);
        players->SetColumn(ColumnScore, 370, 10, 1);
        players->SetColumn(ColumnRankTitle, 410, 10, 1);

        const PlayerInfo me = Player(SelfId, "me", 120, 1, 0);
        const PlayerInfo ann = Player(12, "ann", 2400, 2, PlayerVip);
        panels->UpdateUser(&me);
        panels->UpdateUser(&ann);

        // A plain line (history lines added this way show no links), then packets as the server sends
        // them: a notice (its markup shown as it is, links clickable) and a chat line from ann.
        const char* line = "/<c=FFFF00>Welcome to table 3";
        panels->AddText(line, static_cast<int>(std::strlen(line)), 0);
        unsigned char packet[128];
        int length =
            WriteChatPacket(packet, sizeof packet, 0, 0, 1, 0, "Rules: /<e0001example.com/rules>read</e>", nullptr);
        panels->GetChatPanel()->HandlePacket(length, packet);
        length = WriteChatPacket(packet, sizeof packet, 12, ChatFlagChat, 0, 0, "hello", nullptr);
        panels->GetChatPanel()->HandlePacket(length, packet);

        std::printf("frame 1:\n");
        PaintFrame(panels, &zones, nullptr);

        // The user clicks the second list row: its zone goes back to the list, which selects it.
        if (const ZoneList::Zone* z = zones.At(300, 35)) {
            if (z->ownerId == ListId) {
                const PointerEvent click = {PointerSelect, 0, static_cast<int32_t>(z->payload)};
                players->HandlePointer(&click);
            }
        }
        std::printf("frame 2, second row selected (player %d):\n", players->GetPlayerIdAt(1));
        PaintFrame(panels, &zones, nullptr);
        for (const ZoneList::Zone& z : zones.zones)
            std::printf("  zone  (%d, %d) %d x %d owner %d\n", z.left, z.top, z.width, z.height, z.ownerId);

        panels->Release(); // hands every image back through ReleaseImage
    }
    DestroyPanelPair(panels); // delete, or the explicit destructor slot under MinGW g++
    dlclose(library);
    return 0;
}
