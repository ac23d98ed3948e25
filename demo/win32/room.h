// Room: the sample host itself. It holds the component's panel pair, implements the chat listener and
// the swap handler, turns scenario events and user input into the component's calls, and draws the
// frame around the two panels (titles, list header, information box, status lines, text field).
// Geometry comes from the Linux demo's layout (demo/layout.h), so both hosts look alike.
#pragma once

#include "host.h"
#include "hot_zones.h"
#include "scenario.h"
#include "scroll_bar.h"

class GdiRenderer;
class Surface;

class Room final : public IChatListener, public ISwapHandler {
public:
    // The pair is owned from here on (released and destroyed by the destructor); the renderer and the
    // zones are borrowed and outlive the room.
    Room(IPanelPair* pair, GdiRenderer* renderer, HotZones* zones);
    ~Room();
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    // Initialises the pair and sets up both panels; false with error set.
    bool Start(char* error, int errorCapacity);

    void Apply(const ScenarioEvent& event);
    // Draws a whole frame onto surface: the host's parts, then both panels' Paint, collecting zones.
    void Paint(Surface* surface, double nowMs);

    // Input, in window coordinates.
    void PointerDown(int x, int y, int clicks);
    void PointerMove(int x, int y);
    void PointerUp();
    void Wheel(int x, int y, bool up, int steps);
    // F1, F2, F3, F5, PageUp, PageDown; false for any other name.
    bool Key(const char* name);
    // GBK text for the field (cut to what one chat packet keeps, on a character boundary); Backspace
    // takes the last character away; Send sends the field as the local user's chat packet.
    void TypeGbk(const char* text, int length);
    void Backspace();
    void Send();

    // One line about the session so far, for scripts: players, seat of the local user, swaps, chat
    // lines shown, history lines, announcements, links clicked.
    void Summary(char* out, int capacity) const;

    // IChatListener
    void OnUserChat(int id, const char* text) override;
    void OnUserChatShown(int id) override;
    void OnSystemNotice(const char* text) override;
    // ISwapHandler
    void OnSwap(PlayerInfo* own, PlayerInfo* target) override;

private:
    static constexpr int MaxPlayers = 64;
    static constexpr int StatusBytes = 300;
    static constexpr int FieldBytes = 127;

    void SetStatus(const char* format, ...);
    PlayerInfo* Find(int id);
    const PlayerInfo* Find(int id) const;
    // The player's name as a terminated GBK string ("#id" when unknown), in out.
    const char* NameOf(int id, char* out, int capacity) const;
    void Join(const ScenarioEvent& event);
    void Store(const PlayerInfo& info);
    void Remove(int id);
    void SendPacket(int senderId, int chatFlags, int noticeFlag, int broadcastFlag, const char* text,
                    const char* senderName);
    void ClickAt(int x, int y, int clicks);
    void PaintFrame();
    void PaintInfo();
    void PaintField(double nowMs);
    void Line(const char* text, int x, int y, uint32_t colour);

    IPanelPair* pair_;
    IChatPanel* chat_ = nullptr;
    IPlayerList* list_ = nullptr;
    GdiRenderer* renderer_;
    HotZones* zones_;
    ScrollBar scrollBar_;
    PlayerInfo players_[MaxPlayers]; // the host's own copies; id 0 is a free slot
    int playerCount_ = 0;
    int selfId_ = 0;
    int selectedId_ = 0;
    int selectedRow_ = -1;
    char field_[FieldBytes + 1] = {};
    int fieldLength_ = 0;
    char status_[2][StatusBytes] = {};
    double nowMs_ = 0;
    int chatLinesShown_ = 0;
    int linksClicked_ = 0;
    int swaps_ = 0;
};
