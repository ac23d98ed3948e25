// A chat panel over one recording host (renderer and sink), with helpers to build players, packets
// and messages, paint frames and read what the panel stores and draws.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "boundary/draw_registry.h"
#include "chat/chat_panel.h"
#include "support/recording_host.h"

inline PlayerInfo MakeUser(int id, const char* name, int flags = 0, int status = 0) {
    PlayerInfo p;
    std::memset(&p, 0, sizeof(p));
    p.id = id;
    std::strncpy(p.name, name, sizeof(p.name) - 1); // bounded by the 26-byte name field
    p.flags = flags;
    p.status = static_cast<uint8_t>(status);
    return p;
}

inline RECT Rect(int left, int top, int right, int bottom) {
    RECT r;
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
    return r;
}

// A whole packet as WriteChatPacket lays it out.
inline std::vector<unsigned char> Packet(int senderId, int chatFlags, int noticeFlag, int broadcastFlag,
                                         const std::string& text, const std::string& name = "") {
    std::vector<unsigned char> packet(text.size() + 64);
    const int n = WriteChatPacket(packet.data(), static_cast<int>(packet.size()), senderId, chatFlags, noticeFlag,
                                  broadcastFlag, text.c_str(), name.c_str());
    packet.resize(static_cast<size_t>(n));
    return packet;
}

inline ChatMessage Message(int kind, const std::string& text, int flags = 0) {
    ChatMessage m;
    std::memset(&m, 0, sizeof(m));
    m.marker = 1;
    m.kind = kind;
    m.flags = flags;
    std::memcpy(m.text, text.data(), text.size() < sizeof(m.text) - 1 ? text.size() : sizeof(m.text) - 1);
    return m;
}

// Records every listener call in order, with the history count at the moment of the call.
struct ListenerCall {
    enum Op { UserChat, UserChatShown, SystemNotice } op;
    int id;
    std::string text;
    int historyCount;
    bool operator==(const ListenerCall& o) const {
        return op == o.op && id == o.id && text == o.text && historyCount == o.historyCount;
    }
};

inline std::ostream& operator<<(std::ostream& out, const ListenerCall& c) {
    static const char* names[] = {"OnUserChat", "OnUserChatShown", "OnSystemNotice"};
    return out << names[c.op] << "(" << c.id << ", '" << c.text << "') at history " << c.historyCount;
}

class RecordingListener : public IChatListener {
public:
    explicit RecordingListener(CChatPanel* panel) : panel_(panel) {}
    void OnUserChat(int id, const char* text) override {
        calls.push_back({ListenerCall::UserChat, id, text, panel_->GetHistoryCount()});
    }
    void OnUserChatShown(int id) override {
        calls.push_back({ListenerCall::UserChatShown, id, "", panel_->GetHistoryCount()});
    }
    void OnSystemNotice(const char* text) override {
        calls.push_back({ListenerCall::SystemNotice, 0, text, panel_->GetHistoryCount()});
    }
    std::vector<ListenerCall> calls;

private:
    CChatPanel* panel_;
};

class ChatTest : public ::testing::Test {
protected:
    void SetUp() override {
        DrawRegistry::ResetForTesting();
        ASSERT_EQ(panel.Init(host.Renderer(), host.Sink()), 1);
        SetPanelRect(Rect(0, 0, 240, 200)); // 40 cells, 10 rows
        panel.SetAnnouncementCapacity(2);
        panel.SetActive(1);
        host.ClearCalls();
    }
    void TearDown() override {
        panel.Release();
        DrawRegistry::ResetForTesting();
    }

    void SetPanelRect(const RECT& r) { panel.SetRect(&r); }
    void Send(const std::vector<unsigned char>& packet) {
        panel.HandlePacket(static_cast<int>(packet.size()), packet.data());
    }
    void Add(int kind, const std::string& text, int flags = 0) {
        const ChatMessage m = Message(kind, text, flags);
        panel.AddMessage(&m);
    }
    // Adds n plain history lines of one row each, "line0", "line1", ...
    void AddLines(int n) {
        for (int i = 0; i < n; ++i)
            Add(MessagePlain, "line" + std::to_string(i));
    }

    std::vector<HostCall> PaintFrame() {
        host.ClearCalls();
        panel.Paint(frame);
        std::vector<HostCall> calls = host.calls;
        host.ClearCalls();
        return calls;
    }
    std::vector<std::string> DrawnTexts() {
        std::vector<std::string> texts;
        for (const HostCall& c : PaintFrame())
            if (c.op == HostCall::DrawText) texts.push_back(c.text);
        return texts;
    }
    std::vector<std::string> HistoryTexts() {
        std::vector<std::string> texts;
        for (int i = 0; i < panel.GetHistoryCount(); ++i)
            texts.push_back(panel.HistoryLine(i).GetText().GetString());
        return texts;
    }
    std::vector<std::string> AnnouncementTexts() {
        std::vector<std::string> texts;
        for (int i = 0; i < panel.GetAnnouncementCount(); ++i)
            texts.push_back(panel.AnnouncementLine(i).GetText().GetString());
        return texts;
    }

    RecordingHost host;
    CChatPanel panel;
    int frameTarget = 0;
    void* frame = &frameTarget;
};
