// A chat listener and a swap handler that record what they are told, each with a hook that runs after
// a call is recorded (a host that calls back into the component from there). Public headers only.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "roompanels/roompanels.h"

struct ListenerCall {
    enum Op { UserChat, UserChatShown, SystemNotice };
    Op op;
    int id;
    std::string text;
    int historyCount; // the panel's history count when the call came (-1 without a panel)

    bool operator==(const ListenerCall& o) const {
        return op == o.op && id == o.id && text == o.text && historyCount == o.historyCount;
    }
};
std::ostream& operator<<(std::ostream& out, const ListenerCall& call);

class RecordingListener : public IChatListener {
public:
    // panel, when given, is asked for its history count at every call.
    explicit RecordingListener(IChatPanel* panel = nullptr) : panel_(panel) {}
    void OnUserChat(int id, const char* text) override;
    void OnUserChatShown(int id) override;
    void OnSystemNotice(const char* text) override;

    std::vector<ListenerCall> calls;
    // Calls so far per kind (also when they are not kept).
    long long counts[ListenerCall::SystemNotice + 1] = {};
    // false: calls are only counted and a call allocates nothing (benchmarks); onCall still runs.
    bool keepCalls = true;
    std::function<void(const ListenerCall&)> onCall;
    long long bytesReadAfter = 0; // the texts read again once onCall has run
    // The calls of one kind, and their ids.
    std::vector<ListenerCall> Of(ListenerCall::Op op) const;
    std::vector<int> Ids(ListenerCall::Op op) const;

private:
    void Record(ListenerCall::Op op, int id, const char* text);
    IChatPanel* panel_;
};

class RecordingSwapHandler : public ISwapHandler {
public:
    void OnSwap(PlayerInfo* own, PlayerInfo* target) override;

    int calls = 0;
    PlayerInfo* own = nullptr; // of the last call
    PlayerInfo* target = nullptr;
    int ownId = 0, targetId = 0;
    int ownIdAfter = 0, targetIdAfter = 0; // read again once onCall has run
    std::string ownName, targetName;       // read inside the 26-byte field only
    std::function<void()> onCall;
};
