// CRichLine: construction, the run list's storage, clearing and copying.
#include "richtext/rich_line.h"

#include <cstring>
#include <new>
#include <utility>

#include "common/block_recycler.h"
#include "richtext/rich_line_pool.h"

CRichLine::CRichLine() = default;

CRichLine::~CRichLine() {
    ClearSegments();
    delete pool_;
}

void CRichLine::SetText(const char* text) { SetText(text, text ? static_cast<int>(std::strlen(text)) : 0); }

void CRichLine::SetText(const char* text, int length) {
    if (!text || length < 0) length = 0;
    // Up to the first zero byte, like a C string.
    if (length > 0) {
        const void* zero = std::memchr(text, '\0', static_cast<size_t>(length));
        if (zero) length = static_cast<int>(static_cast<const char*>(zero) - text);
    }
    const uintptr_t at = reinterpret_cast<uintptr_t>(text);
    const uintptr_t own = reinterpret_cast<uintptr_t>(text_.GetString());
    if (length > 0 && at >= own && at <= own + static_cast<uintptr_t>(text_.GetLength())) {
        text_ = CString(text, length); // a part of the line's own text: copied before the old block goes
        return;
    }
    // Into the line's own block when nothing else holds it and it has room, else into one the block
    // recycler holds: storing a line allocates nothing once the recycler has blocks of its class.
    if (char* out = block_recycler::Rewrite(text_, length)) std::memcpy(out, text, static_cast<size_t>(length));
}

void CRichLine::SetText(const CString& text) {
    // The text is taken up to its first zero byte, like a C string.
    const int length = static_cast<int>(std::strlen(text.GetString()));
    if (length == text.GetLength())
        text_ = text;
    else
        text_ = CString(text.GetString(), length);
}

void CRichLine::ClearSegments() {
    // The nodes go back to the pool with their blocks, as at the start of a parse (DropRuns), except
    // that a run text shared with another string (the line's own text, or a host's copy) is let go now:
    // the line's next SetText can then write its own block in place.
    if (pool_) {
        // The line's runs are the nodes taken, in order: visited by address, not along the links.
        pool_->ForEachTaken([](RichSegment& run) {
            if (!run.text.IsEmpty() && run.text.GetData()->nRefs != 1) run.text.Empty();
            return true;
        });
    }
    DropRuns();
}

void CRichLine::DropRuns() {
    if (pool_) pool_->GiveBackAll();
    segments_ = nullptr;
    last_ = nullptr;
    generation_ = NextGeneration();
    RunsChanged();
    rowCount_ = 0;
    wrapWidth_ = 40;
    pixelHeight_ = 0;
    clip_ = nullptr;
}

void CRichLine::CopyFrom(const CRichLine& source) {
    if (&source == this) return;
    ClearSegments();
    wrapWidth_ = source.wrapWidth_;
    rowCount_ = source.rowCount_;
    pixelHeight_ = source.pixelHeight_;
    pixelWidth_ = source.pixelWidth_;
    clip_ = source.clip_;
    lastFlags_ = source.lastFlags_;
    SetText(source.text_);
    // Re-parsed with the flags and width the source was parsed with, so the copy shows exactly the
    // source's runs. A source without runs gives a copy without runs.
    if (source.segments_) Parse(source.lastFlags_, source.wrapWidth_);
}

void CRichLine::SwapWith(CRichLine& other) noexcept {
    if (&other == this) return;
    std::swap(text_, other.text_);
    std::swap(segments_, other.segments_);
    std::swap(last_, other.last_);
    std::swap(rowCount_, other.rowCount_);
    std::swap(wrapWidth_, other.wrapWidth_);
    std::swap(pixelHeight_, other.pixelHeight_);
    std::swap(pixelWidth_, other.pixelWidth_);
    std::swap(clip_, other.clip_);
    std::swap(lastFlags_, other.lastFlags_);
    std::swap(pool_, other.pool_);
    std::swap(generation_, other.generation_);
    std::swap(runBounds_, other.runBounds_);
    std::swap(layoutSerial_, other.layoutSerial_);
    std::swap(boundsSerial_, other.boundsSerial_);
}

const LinkTarget* CRichLine::FindLinkTarget(intptr_t payload) const {
    if (payload <= 0) return nullptr;
    for (const RichSegment* run = segments_; run; run = run->next)
        // An empty link run gets no zone, so no payload names it.
        if (run->kind == KindLink && run->linkId == payload && !run->text.IsEmpty()) return &run->linkTarget;
    return nullptr;
}

uint32_t CRichLine::linkSerial_ = 0;

unsigned long long CRichLine::lastGeneration_ = 0;
