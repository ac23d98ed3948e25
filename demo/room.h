// Room: the demo host itself. It holds the component's panel pair, implements the listener and the
// swap handler, turns scenario events and user input into the component's calls, and draws the
// frame around the two panels (titles, player list header, information box, status line, text field).
#pragma once

#include <deque>
#include <map>
#include <string>

#include "hot_zones.h"
#include "roompanels/roompanels.h"
#include "scenario.h"
#include "scroll_bar.h"

namespace demo {

class SdlHostRenderer;

class Room final : public IChatListener, public ISwapHandler {
public:
    // The pair is owned from here on (released and deleted by the destructor); the renderer and
    // the zones are borrowed and must outlive the room.
    Room(IPanelPair* pair, SdlHostRenderer* renderer, HotZones* zones);
    ~Room();
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    // Initialises the pair and sets up both panels; false with error set.
    bool Start(std::string* error);

    void Apply(const ScenarioEvent& event, double nowMs);
    // Draws a whole frame: the host's parts, then both panels' Paint, collecting their zones.
    void Paint(double nowMs);
    // Whether a frame at nowMs would differ from the last one painted when nothing else happened: the
    // stored announcements age with every paint of the chat panel, the clock shows seconds and the
    // caret blinks. Input and scenario events are the caller's to count.
    bool NeedsPaint(double nowMs) const;

    // Input, in window coordinates.
    void PointerDown(int x, int y, int clicks);
    void PointerMove(int x, int y);
    void PointerUp();
    void Wheel(int x, int y, bool up, int steps);
    // F1, F2, F3, F5, PageUp, PageDown; false for any other name.
    bool Key(const std::string& name);
    // Text for the field (UTF-8); Backspace takes the last character away; Send sends it as the
    // local user's chat packet.
    void TypeText(const std::string& utf8);
    void Backspace();
    void Send();

    // One line about the session so far, for scripts: players, seat of the local user, swaps, chat
    // lines shown, history lines, announcements, links clicked.
    std::string Summary() const;

    // IChatListener
    void OnUserChat(int id, const char* text) override;
    void OnUserChatShown(int id) override;
    void OnSystemNotice(const char* text) override;
    // ISwapHandler
    void OnSwap(PlayerInfo* own, PlayerInfo* target) override;

private:
    void SetStatus(const std::string& utf8);
    void Join(const ScenarioEvent& event);
    void SendPacket(int senderId, int chatFlags, int noticeFlag, int broadcastFlag, const std::string& text,
                    const std::string& senderName);
    void ClickAt(int x, int y, int clicks);
    std::string NameOf(int id) const;
    void PaintFrame();
    void PaintInfo();
    void PaintField();

    IPanelPair* pair_;
    IChatPanel* chat_ = nullptr;
    IPlayerList* list_ = nullptr;
    SdlHostRenderer* renderer_;
    HotZones* zones_;
    ScrollBar scrollBar_;
    std::map<int, PlayerInfo> players_; // the host's own copies, by id
    int selfId_ = 0;
    int selectedId_ = 0;
    int selectedRow_ = -1;
    std::string field_; // UTF-8
    std::deque<std::string> status_;
    double nowMs_ = 0;
    int chatLinesShown_ = 0;
    int linksClicked_ = 0;
    int swaps_ = 0;
};

} // namespace demo
