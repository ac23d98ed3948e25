// DrawRegistry: what rich-text lines need from outside to draw themselves: the renderer, the hot-zone
// sink, the owner id of link zones and a table of 16 numbered images. It owns nothing.
//
// There is one module-wide table, which every chat panel fills as it is initialised. Each chat panel
// also keeps a DrawContext of its own and draws its lines through it (UseContext), so that two facades
// in one module never draw through each other's renderer, sink, owner id or images, and releasing one
// never changes what the other draws. With a single facade the two hold the same values.
#pragma once

#include "roompanels/host.h"

// A renderer, a sink, a link owner id and up to 16 numbered images.
class DrawContext {
public:
    enum : int { MaxImages = 16 };

    IHostRenderer* renderer = nullptr;
    IHotZoneSink* sink = nullptr;
    int linkOwnerId = 0;

    // Appends an image (null too: it takes its number all the same) and returns its number, or -1
    // when the table is full and the image is dropped.
    int RegisterImage(IHostImage* image);
    // Takes the images numbered first .. first + count - 1 out again: those numbers select nothing
    // from now on, and numbers freed at the end of the table are given out again.
    void UnregisterImages(int first, int count);
    int ImageCount() const { return imageCount_; }
    // The image numbered n, or null: n must be 0..15, below the image count, and its entry non-null.
    // The count never passes MaxImages, so one unsigned compare with it checks both ends.
    IHostImage* LookupImage(int n) const {
        if (static_cast<unsigned>(n) >= static_cast<unsigned>(imageCount_)) return nullptr;
        return images_[n];
    }

private:
    IHostImage* images_[MaxImages] = {};
    bool vacant_[MaxImages] = {}; // taken out by UnregisterImages
    int imageCount_ = 0;
};

namespace DrawRegistry {

enum : int { MaxImages = DrawContext::MaxImages };

// The module-wide table.
void SetRenderer(IHostRenderer* renderer);
void SetHotZoneSink(IHotZoneSink* sink);
void SetLinkOwnerId(int id);

// Appends an image (null too: it takes its number all the same) and returns its number, or -1 when the
// table is full and the image is dropped.
int RegisterImage(IHostImage* image);
// Takes the images numbered first .. first + count - 1 out again, for a panel that hands its images
// back: those numbers select nothing from now on, and numbers freed at the end of the table are
// given out again.
void UnregisterImages(int first, int count);
int ImageCount();

// What lines draw through: the context in use (a chat panel's own while it paints), else the
// module-wide table. Which context is in use changes only as a UseContext begins and ends, so it stays
// the same across a host call (a paint nested in a callback puts its own back before it returns); what
// it holds may change in any host call.
// contextInUse is set only by UseContext (from a reference) and ResetForTesting, so it is never null;
// it is declared here so that each line drawn finds it with one load.
extern const DrawContext* contextInUse;
inline const DrawContext& Drawing() { return *contextInUse; }
IHostRenderer* Renderer();
IHotZoneSink* HotZoneSink();
int LinkOwnerId();
IHostImage* LookupImage(int n);

// Puts a context in use for as long as it lives, then the one in use before (paints may nest when a
// host callback paints another panel).
class UseContext {
public:
    explicit UseContext(const DrawContext& context) : previous_(contextInUse) { contextInUse = &context; }
    ~UseContext() { contextInUse = previous_; }
    UseContext(const UseContext&) = delete;
    UseContext& operator=(const UseContext&) = delete;

private:
    const DrawContext* previous_;
};

// Back to the state of a freshly loaded module (tests).
void ResetForTesting();

} // namespace DrawRegistry
