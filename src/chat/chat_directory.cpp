// The user directory (UpdateUser, RemoveUser, FindUser), the panel id and link opening.
#include <cstring>

#include "chat/chat_panel.h"
#include "common/text_cut.h"
#include "common/url_text.h"
#include "common/web_address.h"
#include "platform/platform.h"

namespace {

// Fills entry's name from a PlayerInfo name: read only inside the 26-byte field, kept with at most
// 22 bytes and never a split double-byte character.
void CopyName(ChatUser& entry, const PlayerInfo& info) {
    const int length = BoundedLength(info.name, static_cast<int>(sizeof(info.name)));
    const int keep = CutToCharBoundary(info.name, length, CChatPanel::NameKeep + 1);
    std::memset(entry.name, 0, sizeof(entry.name));
    std::memcpy(entry.name, info.name, static_cast<size_t>(keep)); // keep <= 22 < sizeof(entry.name)
}

} // namespace

int CChatPanel::UserPlace(int id) const {
    if (userPlacesValid) {
        const auto it = userPlaces.find(id);
        return it == userPlaces.end() ? -1 : it->second;
    }
    for (size_t i = 0; i < users.size(); ++i)
        if (users[i].id == id) return static_cast<int>(i);
    return -1;
}

void CChatPanel::RebuildUserPlaces() {
    userPlaces.clear();
    userPlacesValid = true;
    try {
        userPlaces.reserve(users.size());
        for (size_t i = 0; i < users.size(); ++i)
            userPlaces.emplace(users[i].id, static_cast<int>(i));
    } catch (...) {
        userPlaces.clear();
        userPlacesValid = false;
    }
}

void CChatPanel::UpdateUser(const PlayerInfo* info) {
    if (!info) return;
    const int place = UserPlace(info->id);
    if (place >= 0) {
        ChatUser& entry = users[static_cast<size_t>(place)];
        CopyName(entry, *info);
        entry.status = info->status;
        entry.flags = info->flags;
        return;
    }
    ChatUser entry;
    std::memset(&entry, 0, sizeof(entry));
    entry.status = info->status;
    entry.id = info->id;
    entry.flags = info->flags;
    CopyName(entry, *info);
    try {
        users.push_back(entry);
    } catch (...) {
        return; // out of memory: the user stays unknown, as if never announced
    }
    if (!userPlacesValid) return;
    try {
        userPlaces.emplace(entry.id, static_cast<int>(users.size() - 1));
    } catch (...) {
        userPlaces.clear();
        userPlacesValid = false;
    }
}

void CChatPanel::RemoveUser(int id) {
    if (id == 0) return;
    const int place = UserPlace(id);
    if (place < 0) return;
    users.erase(users.begin() + place);
    if (!userPlacesValid) return;
    // The users after it move one place to the front.
    userPlaces.erase(id);
    for (size_t i = static_cast<size_t>(place); i < users.size(); ++i)
        userPlaces[users[i].id] = static_cast<int>(i);
}

const ChatUser* CChatPanel::FindUser(int id) const {
    if (id == 0) return nullptr;
    const int place = UserPlace(id);
    return place < 0 ? nullptr : &users[static_cast<size_t>(place)];
}

void CChatPanel::SetPanelId(int id) {
    panelId = id;
    drawContext.linkOwnerId = id;
}

// The target of the link that payload names in a line in use (history lines in use, announcements
// stored), or null. The payload is compared with the lines' link ids only, never read.
bool CChatPanel::FindLinkTarget(intptr_t payload, LinkTarget& out) const {
    for (int i = 0; i < historyCount; ++i)
        if (history[i].FindLinkTarget(payload, out)) return true;
    for (int i = 0; i < announcementCount; ++i)
        if (announcements[i].FindLinkTarget(payload, out)) return true;
    return false;
}

void CChatPanel::OpenLink(int ownerId, intptr_t payload) {
    if (ownerId != panelId) return;
    // A payload of an earlier parse of its line (re-parsed, cleared, or no longer in use) or a made-up
    // one names no link: ignored.
    LinkTarget found;
    if (!FindLinkTarget(payload, found)) return;
    // A stored line is under 256 bytes: a longer target is not opened.
    char target[320 + 1];
    const int length = found.CopyTo(target, sizeof target);
    if (length < 0) return;
    // Web addresses only, and only bytes that may stand in a URL: the rest is percent-encoded.
    if (!HasWebPrefix(target, length)) return;
    char encoded[3 * 320 + 1];
    if (EncodeUrlForShell(target, length, encoded, sizeof(encoded)) < 0) return;
    platform::ShellOpen(encoded);
}
