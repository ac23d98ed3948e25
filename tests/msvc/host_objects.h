// The host's side of the boundary, implemented the natural way for the client's compiler: the
// renderer and its images, the hot zone sink, the chat listener and the swap handler. Everything they
// receive is recorded in fixed tables for the checks.
#pragma once

#include "freestanding_system.h"
#include "host_cstring.h"
#include "roompanels/roompanels.h"

enum DrawOp { OpText, OpLine, OpHighlight, OpShade, OpImage };

// One drawing call of the current frame. For text: the bytes and what the block looked like inside
// the call; for images: which image (its index in the renderer) and where.
struct Drawn {
    DrawOp op;
    void* target;
    char text[300];
    int length;
    int x, y, c, d; // text and images: x, y; lines: x1, y1, x2, y2; rectangles: left, top, width, height
    uint32_t colour;
    int flags;
    CStringData* block;
};

struct Zone {
    int left, top, width, height, ownerId;
    intptr_t payload;
};

class HostRenderer;

class HostImage final : public IHostImage {
public:
    void Draw(void* target, int x, int y, int flags) override;
    HostRenderer* owner = nullptr;
    int index = 0;
};

class HostRenderer final : public IHostRenderer {
public:
    enum { MaxImages = 32, MaxKept = 48, MaxDrawn = 512 };

    IHostImage* LoadImage(const char* path) override;
    void ReleaseImage(IHostImage** image) override;
    void DrawText(void* target, CString text, int x, int y, uint32_t colour, int flags) override;
    void DrawLine(void* target, int x1, int y1, int x2, int y2, uint32_t colour, int width) override;
    void HighlightRect(void* target, int left, int top, int width, int height, uint32_t colour) override;
    void ShadeRect(void* target, int left, int top, int width, int height, uint32_t colour) override;

    // An image of this renderer drew itself.
    void RecordImage(int index, void* target, int x, int y, int flags);
    // Forgets the drawing calls of the last frame.
    void NewFrame() { drawnCount = 0; }
    // Remembers the references the component holds on each text block of this frame (all but the
    // host's kept copies).
    void SnapshotReferences();
    // After the same frame again: each block holds as many references for the component as before, so
    // every argument copy was released exactly once, by the host, and the component kept its own.
    void CheckReferencesUnchanged(int line);
    int Count(DrawOp op) const;
    // The first text drawn with these bytes in the frame, or null.
    const Drawn* FindText(const char* text) const;
    bool DrewText(const char* text) const { return FindText(text) != nullptr; }
    // References the host's kept copies hold on a block.
    int HeldCopies(const CStringData* block) const;
    // Drops all kept copies (the host's text cache is emptied).
    void DropKept();

    // Images: paths as given, and how each was handed back.
    char paths[MaxImages][272];
    HostImage images[MaxImages];
    int imageReleases[MaxImages] = {};
    int loadedCount = 0;
    int releaseCalls = 0;
    int nullReleases = 0;

    // The host's text cache: the first copy of every distinct text, kept as long as the host likes.
    CString kept[MaxKept];
    int keptCount = 0;

    CStringData* snapshotBlocks[MaxDrawn];
    long snapshotRefs[MaxDrawn];
    int snapshotCount = 0;

    Drawn drawn[MaxDrawn];
    int drawnCount = 0;
    int textCalls = 0;
    int lineCalls = 0;
    int highlightCalls = 0;
    int shadeCalls = 0;
    int imageDraws = 0;

private:
    Drawn* Next(DrawOp op, void* target);
    void RecordRect(DrawOp op, void* target, int left, int top, int width, int height, uint32_t colour);
};

class HostSink final : public IHotZoneSink {
public:
    enum { MaxZones = 128 };
    void AddZone(int left, int top, int width, int height, int ownerId, intptr_t payload) override;
    Zone zones[MaxZones];
    int count = 0;
    int calls = 0;
};

class HostListener final : public IChatListener {
public:
    enum { MaxEvents = 32 };
    void OnUserChat(int id, const char* text) override;
    void OnUserChatShown(int id) override;
    void OnSystemNotice(const char* text) override;
    int chatIds[MaxEvents];
    char chatTexts[MaxEvents][256];
    int chats = 0;
    int shownIds[MaxEvents];
    int shown = 0;
    char noticeTexts[MaxEvents][300];
    int notices = 0;
};

class HostSwap final : public ISwapHandler {
public:
    void OnSwap(PlayerInfo* own, PlayerInfo* target) override;
    int calls = 0;
    int ownId = 0;
    int targetId = 0;
};
