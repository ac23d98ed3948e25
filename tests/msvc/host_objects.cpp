#include "host_objects.h"

#include "harness.h"
#include "heap_watch.h"

namespace {

void CopyText(char* out, int capacity, const char* text, int length) {
    if (length > capacity - 1) length = capacity - 1;
    if (length < 0) length = 0;
    memcpy(out, text, static_cast<size_t>(length));
    out[length] = '\0';
}

// Lengths are compared first, so memcmp runs only over equally long texts, and zero bytes inside
// them count too.
bool SameBytes(const char* a, int aLength, const char* b, int bLength) {
    return aLength == bLength && memcmp(a, b, static_cast<size_t>(aLength)) == 0;
}

bool PooledSize(int room) { return room == 64 || room == 128 || room == 256 || room == 512; }

// The count the component's empty text keeps: far above any number of real references.
const long kHighRefs = 0x10000000L;

} // namespace

void HostImage::Draw(void* target, int x, int y, int flags) {
    if (owner) owner->RecordImage(index, target, x, y, flags);
}

// The counter rises even when the frame's table is full; only the record is skipped.
void HostRenderer::RecordImage(int index, void* target, int x, int y, int flags) {
    ++imageDraws;
    if (Drawn* d = Next(OpImage, target)) {
        d->x = x;
        d->y = y;
        d->c = index;
        d->flags = flags;
    }
}

IHostImage* HostRenderer::LoadImage(const char* path) {
    if (loadedCount >= MaxImages) return nullptr;
    // Indexes are never reused, so a second Init gets fresh slots and each image's release count
    // stays separate. The host program expects six images from each of five full sets, 30 of the
    // 32 slots.
    const int i = loadedCount++;
    CopyText(paths[i], sizeof paths[i], path, TextLength(path));
    images[i].owner = this;
    images[i].index = i;
    return &images[i];
}

void HostRenderer::ReleaseImage(IHostImage** image) {
    ++releaseCalls;
    if (!image || !*image) {
        ++nullReleases;
        return;
    }
    HostImage* mine = static_cast<HostImage*>(*image);
    // Only a pointer into this renderer's own array may be used to read an index and count a
    // release.
    if (mine >= images && mine < images + MaxImages) ++imageReleases[mine->index];
    *image = nullptr; // the host may clear the component's variable
}

Drawn* HostRenderer::Next(DrawOp op, void* target) {
    if (drawnCount >= MaxDrawn) return nullptr;
    Drawn* d = &drawn[drawnCount++];
    // NewFrame resets only the count, so the slot may still hold the previous frame's values.
    memset(d, 0, sizeof *d);
    d->op = op;
    d->target = target;
    return d;
}

// The argument is passed by value, and under Microsoft's x86 ABI the callee destroys it, so this
// method's return releases one reference.
void HostRenderer::DrawText(void* target, CString text, int x, int y, uint32_t colour, int flags) {
    ++textCalls;
    CStringData* block = text.GetData();
    const int length = text.GetLength();
    // The characters are terminated where the header says the text ends.
    CHECK(TextLength(text.GetString()) == length);
    CHECK(block->nAllocLength >= length && !PooledSize(block->nAllocLength));
    // Counted before this call can add a kept copy. If the cache already holds one copy of this
    // block, the count must be at least 3: the component's, the argument's and the cached one.
    const int held = HeldCopies(block);
    if (length == 0) {
        // The component's empty text: never freed, whatever the host does.
        CHECK(block->nRefs > kHighRefs);
    } else {
        // Shared: the component's reference and this argument's, at least.
        CHECK(block->nRefs >= 2 + held);
        // Its own block on msvcrt.dll's heap, large enough for the room the header claims.
        const size_t size = LiveComponentBlockSize(block);
        // The block must hold header, room and terminator: with a 12-byte header and room for 11
        // characters, 24 bytes. An address the heap watch does not know as a block start reports 0
        // and fails here.
        CHECK(size >= sizeof(CStringData) + static_cast<size_t>(block->nAllocLength) + 1);
    }
    if (Drawn* d = Next(OpText, target)) {
        CopyText(d->text, sizeof d->text, text.GetString(), length);
        d->length = length;
        d->x = x;
        d->y = y;
        d->colour = colour;
        d->flags = flags;
        d->block = block;
    }
    // The host's text cache keeps the first copy of each distinct text, past this call.
    bool known = false;
    // Texts are compared by bytes, not by block, so equal text in a new block is not kept again.
    // Keeping one shares the component's block and adds a reference to it.
    for (int i = 0; i < keptCount && !known; ++i)
        known = SameBytes(kept[i].GetString(), kept[i].GetLength(), text.GetString(), length);
    if (!known && keptCount < MaxKept) kept[keptCount++] = text;
}

void HostRenderer::DrawLine(void* target, int x1, int y1, int x2, int y2, uint32_t colour, int width) {
    ++lineCalls;
    if (Drawn* d = Next(OpLine, target)) {
        d->x = x1;
        d->y = y1;
        d->c = x2;
        d->d = y2;
        d->colour = colour;
        d->flags = width;
    }
}

void HostRenderer::HighlightRect(void* target, int left, int top, int width, int height, uint32_t colour) {
    ++highlightCalls;
    RecordRect(OpHighlight, target, left, top, width, height, colour);
}

void HostRenderer::ShadeRect(void* target, int left, int top, int width, int height, uint32_t colour) {
    ++shadeCalls;
    RecordRect(OpShade, target, left, top, width, height, colour);
}

void HostRenderer::RecordRect(DrawOp op, void* target, int left, int top, int width, int height, uint32_t colour) {
    if (Drawn* d = Next(op, target)) {
        d->x = left;
        d->y = top;
        d->c = width;
        d->d = height;
        d->colour = colour;
    }
}

void HostRenderer::SnapshotReferences() {
    snapshotCount = 0;
    for (int i = 0; i < drawnCount; ++i)
        if (drawn[i].op == OpText) {
            snapshotBlocks[snapshotCount] = drawn[i].block;
            // Kept copies are subtracted so that only the component's references are compared: a
            // count of 2 with one kept copy gives 1.
            snapshotRefs[snapshotCount++] = drawn[i].block->nRefs - HeldCopies(drawn[i].block);
        }
}

void HostRenderer::CheckReferencesUnchanged(int line) {
    for (int i = 0; i < drawnCount; ++i) {
        const Drawn& d = drawn[i];
        if (d.op != OpText) continue;
        for (int k = 0; k < snapshotCount; ++k) {
            // A block drawn several times has several equal snapshot entries, so the first match
            // is enough. Blocks absent from the snapshot are not checked.
            if (snapshotBlocks[k] != d.block) continue;
            const long now = d.block->nRefs - HeldCopies(d.block);
            if (now == snapshotRefs[k]) {
                Check(true, line, "");
                break;
            }
            Check(false, line, "a frame changed the component's references to a DrawText text");
            Print("    text ");
            PrintBytes(d.text, d.length);
            Print(" component refs ");
            PrintInt(now);
            Print(", before the frame ");
            PrintInt(snapshotRefs[k]);
            Print("\n");
            break;
        }
    }
}

int HostRenderer::Count(DrawOp op) const {
    int n = 0;
    for (int i = 0; i < drawnCount; ++i)
        n += drawn[i].op == op ? 1 : 0;
    return n;
}

const Drawn* HostRenderer::FindText(const char* text) const {
    const int length = TextLength(text);
    for (int i = 0; i < drawnCount; ++i)
        if (drawn[i].op == OpText && SameBytes(drawn[i].text, drawn[i].length, text, length)) return &drawn[i];
    return nullptr;
}

// Compares block addresses, since equal text in another block adds nothing to this block's count.
int HostRenderer::HeldCopies(const CStringData* block) const {
    int n = 0;
    for (int i = 0; i < keptCount; ++i)
        n += kept[i].GetData() == block ? 1 : 0;
    return n;
}

// Each Empty gives up one reference, and the last one frees the block through CString's release.
// This may happen after the library is unloaded, as the host does the freeing itself.
void HostRenderer::DropKept() {
    for (int i = 0; i < keptCount; ++i)
        kept[i].Empty();
    keptCount = 0;
}

// The host may reset count for each frame, while calls keeps the total, including zones that no
// longer fit.
void HostSink::AddZone(int left, int top, int width, int height, int ownerId, intptr_t payload) {
    ++calls;
    if (count < MaxZones) zones[count++] = Zone{left, top, width, height, ownerId, payload};
}

// The text is copied, so the record does not depend on the caller's buffer. Events past the
// capacity are neither stored nor counted.
void HostListener::OnUserChat(int id, const char* text) {
    if (chats >= MaxEvents) return;
    chatIds[chats] = id;
    CopyText(chatTexts[chats], sizeof chatTexts[chats], text, TextLength(text));
    ++chats;
}

void HostListener::OnUserChatShown(int id) {
    if (shown < MaxEvents) shownIds[shown++] = id;
}

void HostListener::OnSystemNotice(const char* text) {
    if (notices >= MaxEvents) return;
    CopyText(noticeTexts[notices], sizeof noticeTexts[notices], text, TextLength(text));
    ++notices;
}

// Stores ids rather than the pointers, so the checks need no player record to stay alive; a null
// player is recorded as 0.
void HostSwap::OnSwap(PlayerInfo* own, PlayerInfo* target) {
    ++calls;
    ownId = own ? own->id : 0;
    targetId = target ? target->id : 0;
}
