#include "support/recording_listener.h"

#include <cstring>

namespace {
std::string NameOf(const PlayerInfo& p) {
    // The search stops at the end of the field, so a name that fills it with no terminator is
    // taken whole instead of being read past its end.
    const void* end = std::memchr(p.name, 0, sizeof(p.name));
    return std::string(p.name, end ? static_cast<size_t>(static_cast<const char*>(end) - p.name) : sizeof(p.name));
}
} // namespace

std::ostream& operator<<(std::ostream& out, const ListenerCall& call) {
    static const char* names[] = {"OnUserChat", "OnUserChatShown", "OnSystemNotice"};
    return out << names[call.op] << "(" << call.id << ", '" << call.text << "') at history " << call.historyCount;
}

void RecordingListener::OnUserChat(int id, const char* text) { Record(ListenerCall::UserChat, id, text); }
void RecordingListener::OnUserChatShown(int id) { Record(ListenerCall::UserChatShown, id, ""); }
void RecordingListener::OnSystemNotice(const char* text) { Record(ListenerCall::SystemNotice, 0, text); }

void RecordingListener::Record(ListenerCall::Op op, int id, const char* text) {
    ++counts[op];
    if (!keepCalls && !onCall) return;
    const ListenerCall call{op, id, text ? text : "", panel_ ? panel_->GetHistoryCount() : -1};
    if (keepCalls) calls.push_back(call);
    if (!onCall) return;
    onCall(call); // it may call back into the component
    // Read again, as a listener that changed the chat may: the text stays valid for the whole call.
    if (text) bytesReadAfter += static_cast<long long>(std::strlen(text));
}

std::vector<ListenerCall> RecordingListener::Of(ListenerCall::Op op) const {
    std::vector<ListenerCall> out;
    for (const ListenerCall& call : calls)
        if (call.op == op) out.push_back(call);
    return out;
}

std::vector<int> RecordingListener::Ids(ListenerCall::Op op) const {
    std::vector<int> out;
    for (const ListenerCall& call : calls)
        if (call.op == op) out.push_back(call.id);
    return out;
}

void RecordingSwapHandler::OnSwap(PlayerInfo* ownRecord, PlayerInfo* targetRecord) {
    ++calls;
    own = ownRecord;
    target = targetRecord;
    ownId = ownRecord ? ownRecord->id : 0;
    targetId = targetRecord ? targetRecord->id : 0;
    ownName = ownRecord ? NameOf(*ownRecord) : std::string();
    targetName = targetRecord ? NameOf(*targetRecord) : std::string();
    if (onCall) onCall();
    // Read again after the hook, as a handler that changed the list may: the records stay valid for
    // the whole call, whatever the hook removed.
    ownIdAfter = ownRecord ? ownRecord->id : 0;
    targetIdAfter = targetRecord ? targetRecord->id : 0;
}
