// A facade initialised with real panels over one recording host, and helpers that read what the
// panels show: the first history text the chat panel paints and the player in the list's top row.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "boundary/panel_pair.h"
#include "support/recording_host.h"
#include "support/recording_listener.h"
#include "support/records.h"

inline PlayerInfo MakePlayer(int id, const char* name, int flags = 0) { return PlayerRecord(id, name).Flags(flags); }

class FacadeTest : public ::testing::Test {
protected:
    void TearDown() override { pair.Release(); }

    // Init, then a chat panel of chatRows rows at y 20 (badge images sit 3 pixels above their line, and
    // nothing is drawn outside the screen) and a list of listRows rows at y 200.
    void InitPair(int chatRows = 3, int listRows = 3, int chatWidth = 240) {
        ASSERT_EQ(pair.Init(host.Renderer(), host.Sink()), 1);
        ASSERT_NE(pair.GetChatPanel(), nullptr);
        ASSERT_NE(pair.GetPlayerList(), nullptr);
        const RECT chat = MakeRect(0, 20, chatWidth, 20 + 20 * chatRows);
        const RECT list = MakeRect(0, 200, 200, 200 + 20 * listRows);
        pair.SetChatRect(&chat);
        pair.SetListRect(&list);
    }

    IChatPanel& Chat() { return *pair.GetChatPanel(); }
    IPlayerList& List() { return *pair.GetPlayerList(); }

    // One painted frame of the chat panel (made active for it, then put back as it was).
    std::vector<HostCall> PaintChat() {
        const int was = Chat().IsActive();
        Chat().SetActive(1);
        host.ClearCalls();
        Chat().Paint(frame);
        Chat().SetActive(was);
        std::vector<HostCall> calls = host.calls;
        host.ClearCalls();
        return calls;
    }
    std::string FirstChatText() {
        for (const HostCall& c : PaintChat())
            if (c.op == HostCall::DrawText) return c.text;
        return std::string();
    }
    std::string AllChatText() {
        std::string all;
        for (const HostCall& c : PaintChat())
            if (c.op == HostCall::DrawText) all += c.text;
        return all;
    }
    // How many images loaded from a path ending in suffix the chat panel draws in one frame.
    int ChatImageDraws(const std::string& suffix) {
        int n = 0;
        for (const HostCall& c : PaintChat())
            if (c.op == HostCall::ImageDraw && c.text.size() >= suffix.size() &&
                c.text.compare(c.text.size() - suffix.size(), suffix.size(), suffix) == 0)
                ++n;
        return n;
    }

    RecordingHost host;
    CPanelPair pair;
    int frameTarget = 0;
    void* frame = &frameTarget;
};
