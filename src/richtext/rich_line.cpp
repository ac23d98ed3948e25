// CRichLine: construction, the text, clearing, copying and the walk over the runs.
#include "richtext/rich_line.h"

#include <cstring>
#include <new>
#include <utility>

#include "common/block_recycler.h"
#include "common/web_address.h"

int LinkTarget::CopyTo(char* out, int room) const {
    const int total = GetLength();
    if (!out || room <= total) return -1;
    int at = 0;
    if (prefixed) {
        std::memcpy(out, WebPrefix, WebPrefixLength);
        at = WebPrefixLength;
    }
    if (rest.length > 0) std::memcpy(out + at, rest.bytes, static_cast<size_t>(rest.length));
    out[total] = '\0';
    return total;
}

void RunRange::Iterator::Load() {
    const CRichLine::RunBlock* block = line_->runs_;
    if (!block || index_ >= block->count) return;
    const RunRecord* records = block->Records();
    const RunRecord& r = records[index_];
    if (index_ == 0) rows_ = RowTop::At(line_->originY_, r);
    const int rowTop = rows_.Enter(r);
    RichRun& run = run_;
    run.offset = static_cast<int>(r.offset);
    run.row = r.row;
    run.column = r.column;
    run.colour = r.Colour();
    run.kind = r.Kind();
    run.startsRow = r.StartsRow() ? 1 : 0;
    run.text = TextSpan{line_->parsedText_.GetString() + r.offset, r.length};
    run.linkTarget = LinkTarget();
    run.image = 0;
    run.linkId = 0;
    run.widthChars = r.Width();
    run.box = RunBox(r, line_->originX_, rowTop);
    if (run.kind == KindImage) {
        run.image = r.Image();
    } else if (run.kind == KindLink) {
        run.linkId = r.extra;
        if (targetIndex_ < block->targetCount) {
            const TargetRecord& t = block->Targets()[targetIndex_];
            run.linkTarget.rest = TextSpan{line_->parsedText_.GetString() + t.offset, t.Length()};
            run.linkTarget.prefixed = t.Prefixed();
        }
        ++targetIndex_;
    }
}

CRichLine::CRichLine() = default;

CRichLine::~CRichLine() { DropRuns(); }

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
    // Into the line's own block when nothing else holds it (the runs hold the text they were parsed
    // from) and it has room, else into one the block recycler holds: storing a line allocates nothing
    // once the recycler has blocks of its class.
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

void CRichLine::ClearSegments() { DropRuns(); }

void CRichLine::DropDrawnTexts() {
    if (!drawn_) return;
    const int count = RunCount();
    for (int k = 0; k < count; ++k) {
        if (!drawn_[k].IsEmpty()) block_recycler::Release(drawn_[k]);
        drawn_[k].~CString();
    }
    block_recycler::GivePlain(drawn_, block_recycler::PlainSize(count * static_cast<int>(sizeof(CString))));
    drawn_ = nullptr;
}

void CRichLine::DropRuns() {
    DropDrawnTexts();
    if (runs_) {
        block_recycler::GivePlain(runs_, runs_->size);
        runs_ = nullptr;
    }
    // The parsed text's block goes back to the recycler when the line's text has moved on from it.
    if (!parsedText_.IsEmpty()) block_recycler::Release(parsedText_);
    generation_ = NextGeneration();
    rowCount_ = 0;
    wrapWidth_ = 40;
    pixelHeight_ = 0;
    originX_ = 0;
    originY_ = 0;
    runBounds_ = RECT{0, 0, 0, 0};
    clip_ = nullptr;
}

void CRichLine::Layout(int x, int y) {
    if (!runs_) return;
    originX_ = x;
    originY_ = y;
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
    if (source.runs_) Parse(source.lastFlags_, source.wrapWidth_);
}

void CRichLine::SwapWith(CRichLine& other) noexcept {
    if (&other == this) return;
    text_.Swap(other.text_);
    parsedText_.Swap(other.parsedText_);
    std::swap(runs_, other.runs_);
    std::swap(drawn_, other.drawn_);
    std::swap(rowCount_, other.rowCount_);
    std::swap(wrapWidth_, other.wrapWidth_);
    std::swap(pixelHeight_, other.pixelHeight_);
    std::swap(pixelWidth_, other.pixelWidth_);
    std::swap(originX_, other.originX_);
    std::swap(originY_, other.originY_);
    std::swap(clip_, other.clip_);
    std::swap(lastFlags_, other.lastFlags_);
    std::swap(generation_, other.generation_);
    std::swap(runBounds_, other.runBounds_);
}

bool CRichLine::FindLinkTarget(intptr_t payload, LinkTarget& out) const {
    if (payload <= 0 || !runs_) return false;
    for (const RichRun& run : Runs())
        // An empty link run gets no zone, so no payload names it.
        if (run.kind == KindLink && run.linkId == payload && !run.text.IsEmpty()) {
            out = run.linkTarget;
            return true;
        }
    return false;
}

uint32_t CRichLine::linkSerial_ = 0;

unsigned long long CRichLine::lastGeneration_ = 0;
