// The chat panel as an object: construction, Init and Release of the badge images, the accessors and
// setters of the interface, and Clear.
#include "chat/chat_panel.h"

#include "common/data_directory.h"
#include "platform/platform.h"

namespace {
// The badge files under the executable's directory, in load and registration order; their image
// numbers 0..4 are the ones the message formats name. "data/KEMUser.tga" lacks the "./" of the others
// on purpose: that is the file's name as the client has always asked for it.
const char* const BadgeFiles[CChatPanel::BadgeCount] = {
    "./data/gamevip.tga", "data/KEMUser.tga", "./data/highadmin.tga", "./data/system.tga", "./data/globaladmin.tga",
};
} // namespace

CChatPanel::CChatPanel() { frameCalls.Reserve(ReservedFrameCalls); }

// The lines and the directory go with the object; Release is the owner's call.
CChatPanel::~CChatPanel() = default;

int CChatPanel::Init(IHostRenderer* newRenderer, IHotZoneSink* hotZones) {
    if (!newRenderer || !hotZones) return 0;
    const HostCallScope call(this); // the renderer may destroy the panel while it loads
    // Refused inside a Release or another Init of this panel (a renderer's LoadImage or ReleaseImage)
    // and inside its destruction: nothing is loaded over the images being loaded or handed back.
    const LifecycleCall initialising(this);
    if (initialising.Refused()) return 0;
    // A panel initialised again hands its earlier badges back first, so none is left unreleased and
    // the image numbers keep naming live images. A badge may be numbered without an image (its file
    // did not load).
    const BadgeFieldList fields = BadgeFields();
    bool holdsImages = drawContext.ImageCount() > 0;
    for (int i = 0; i < BadgeCount; ++i)
        holdsImages = holdsImages || *fields[i];
    if (holdsImages) HandBackImages();
    // Other Inits and Releases are refused meanwhile: only a destruction asked for ends this one.
    if (DestructionAsked()) return 0;
    renderer = newRenderer;

    for (int i = 0; i < BadgeCount; ++i) {
        const CString path = DataFilePath(BadgeFiles[i]); // empty: no data directory, no badge
        *fields[i] = path.IsEmpty() ? nullptr : renderer->LoadImage(path.GetString());
        if (DestructionAsked()) {
            HandBackImages(); // the images loaded so far go back; nothing is registered
            return 0;
        }
    }

    // The panel's own context, which its lines draw through: always the numbers 0..4.
    drawContext.sink = hotZones;
    drawContext.renderer = renderer;
    for (int i = 0; i < BadgeCount; ++i)
        drawContext.RegisterImage(*fields[i]);
    return 1;
}

void CChatPanel::HandBackImages() {
    NoteRelease(); // a paint or a packet under way ends here
    // The images leave the context and their fields before the first one goes back, so that nothing a
    // callback does (a paint, a packet) finds one the renderer already has: their numbers select
    // nothing from now on and are 0..4 again at the next Init.
    drawContext.UnregisterImages(0, DrawContext::MaxImages);
    const BadgeFieldList fields = BadgeFields();
    IHostImage* taken[BadgeCount];
    for (int i = 0; i < BadgeCount; ++i) {
        taken[i] = *fields[i];
        *fields[i] = nullptr;
    }
    // Always all five, in this order, also when one holds null.
    if (IHostRenderer* const to = renderer)
        for (int i = 0; i < BadgeCount; ++i)
            to->ReleaseImage(&taken[i]);
}

void CChatPanel::Release() {
    const HostCallScope call(this);
    // Refused inside an Init or another Release of this panel: the one under way does the work.
    const LifecycleCall releasing(this);
    if (releasing.Refused()) return;
    HandBackImages();
    std::vector<ChatUser>().swap(users);
    std::unordered_map<int, int>().swap(userPlaces);
    userPlacesValid = true;
}

int CChatPanel::GetHistoryCount() { return historyCount; }
int CChatPanel::GetAnnouncementCount() { return announcementCount; }
void CChatPanel::SetBanner(int, const char*) {}
float CChatPanel::GetReserved() { return 0.0f; }
void CChatPanel::SetActive(int on) { active = on; }
int CChatPanel::IsActive() { return active; }

void CChatPanel::GetRect(RECT* out) {
    if (out) platform::CopyRect(out, &panelRect);
}

void CChatPanel::GetAuxRect(RECT* out) {
    if (out) platform::CopyRect(out, &auxRect);
}

void CChatPanel::SetReserved(int) {}
void CChatPanel::SetListener(IChatListener* newListener) { listener = newListener; }
void CChatPanel::SetSelfId(int id) { selfId = id; }

void CChatPanel::Clear() {
    active = 0;
    historyCount = 0;
    announcementCount = 0;
    totalRows = 0;
    firstMessage = 0;
    firstRow = 0;
    rowOffset = 0;
    for (int& timer : announcementTimers)
        timer = 0;
    // The lines keep their runs until they are used again (a reused slot drops them first); no line
    // counts as in use now, so their link targets no longer open.
    for (CRichLine& line : history)
        line.SetText("");
    for (CRichLine& line : announcements)
        line.SetText("");
    // No announcement is stored now: the history has all the panel's rows again.
    UpdateVisibleRows(false);
}
