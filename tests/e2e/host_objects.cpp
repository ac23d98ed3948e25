/*
 * Plays the host's side of the interfaces and logs what it is told, so a test can check the calls
 * afterwards. The renderer creates an image per load and deletes it on release; an image's draw
 * goes into its renderer's log beside text, lines and rectangles, which keeps all drawing in one
 * order. Helpers filter that log, while the sink, listener and swap handler record what they
 * receive.
 */
#include "host_objects.h"

#include <cstring>

bool EndsWith(const std::string& s, const std::string& suffix) {
    // The size test must come first: with a longer suffix the unsigned subtraction would wrap and
    // compare would throw out_of_range.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

namespace {
// A record's name, read inside its 26-byte field only.
std::string NameOf(const PlayerInfo& p) {
    const void* end = std::memchr(p.name, 0, sizeof(p.name));
    return std::string(p.name, end ? static_cast<const char*>(end) - p.name : sizeof(p.name));
}
} // namespace

void SessionImage::Draw(void* target, int x, int y, int flags) {
    // The image writes through owner_, so the renderer must outlive it.
    owner_->drawn.push_back({Drawn::Image, target, path_, x, y, 0, 0, 0, flags});
}

IHostImage* SessionRenderer::LoadImage(const char* path) {
    loaded.push_back(path ? path : "");
    ++liveImages;
    return new SessionImage(this, path ? path : "");
}

void SessionRenderer::ReleaseImage(IHostImage** image) {
    if (!image) return;
    // The cast holds only for images made by LoadImage. The path is copied to the log before the
    // delete frees it.
    SessionImage* held = static_cast<SessionImage*>(*image);
    if (held) {
        released.push_back(held->Path());
        --liveImages;
        delete held;
    } else {
        ++emptyReleases;
    }
    *image = nullptr;
}

void SessionRenderer::DrawText(void* target, CStringArg textArg, int x, int y, uint32_t colour, int flags) {
    const CString text = TakeTextArg(textArg);
    // Passing the length keeps zero bytes inside the text.
    drawn.push_back({Drawn::Text, target, std::string(text.GetString(), static_cast<size_t>(text.GetLength())), x, y, 0,
                     0, colour, flags});
}

void SessionRenderer::DrawLine(void* target, int x1, int y1, int x2, int y2, uint32_t colour, int width) {
    drawn.push_back({Drawn::Line, target, std::string(), x1, y1, x2, y2, colour, width});
}

void SessionRenderer::HighlightRect(void* target, int left, int top, int width, int height, uint32_t colour) {
    drawn.push_back({Drawn::Highlight, target, std::string(), left, top, width, height, colour, 0});
}

void SessionRenderer::ShadeRect(void* target, int left, int top, int width, int height, uint32_t colour) {
    drawn.push_back({Drawn::Shade, target, std::string(), left, top, width, height, colour, 0});
}

std::vector<Drawn> SessionRenderer::Of(Drawn::Op op) const {
    std::vector<Drawn> out;
    for (const Drawn& d : drawn)
        if (d.op == op) out.push_back(d);
    return out;
}

bool SessionRenderer::DrewTextContaining(const std::string& part) const {
    for (const Drawn& d : drawn)
        if (d.op == Drawn::Text && d.text.find(part) != std::string::npos) return true;
    return false;
}

int SessionRenderer::ImageDraws(const std::string& suffix) const {
    int n = 0;
    for (const Drawn& d : drawn)
        if (d.op == Drawn::Image && EndsWith(d.text, suffix)) ++n;
    return n;
}

void SessionSink::AddZone(int left, int top, int width, int height, int ownerId, intptr_t payload) {
    zones.push_back({left, top, width, height, ownerId, payload});
}

void SessionListener::OnUserChat(int id, const char* text) { chats.push_back({id, text ? text : ""}); }
void SessionListener::OnUserChatShown(int id) { shown.push_back(id); }
void SessionListener::OnSystemNotice(const char* text) { notices.push_back(text ? text : ""); }

void SessionSwap::OnSwap(PlayerInfo* ownRecord, PlayerInfo* targetRecord) {
    ++calls;
    // The pointers are kept as given, so they can be compared with each other; ids and names are
    // copied now and stay readable whatever later happens to the records. A null record gives id 0
    // and an empty name.
    own = ownRecord;
    target = targetRecord;
    ownId = ownRecord ? ownRecord->id : 0;
    targetId = targetRecord ? targetRecord->id : 0;
    ownName = ownRecord ? NameOf(*ownRecord) : std::string();
    targetName = targetRecord ? NameOf(*targetRecord) : std::string();
}
