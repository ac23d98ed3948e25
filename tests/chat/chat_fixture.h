// A chat panel over one recording host (renderer and sink), with helpers to build players, packets
// and messages, paint frames and read what the panel stores and draws.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "chat/chat_panel.h"
#include "support/recording_host.h"
#include "support/recording_listener.h"
#include "support/records.h"

inline PlayerInfo MakeUser(int id, const char* name, int flags = 0, int status = 0) {
    return PlayerRecord(id, name).Flags(flags).Status(status);
}

// Records every listener call in order, with the history count at the moment of the call.
class ChatTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(panel.Init(host.Renderer(), host.Sink()), 1);
        SetPanelRect(MakeRect(0, 0, 240, 200)); // 40 cells, 10 rows
        panel.SetAnnouncementCapacity(2);
        panel.SetActive(1);
        host.ClearCalls();
    }
    void TearDown() override { panel.Release(); }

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
