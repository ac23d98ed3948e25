// DrawContext: what a rich-text line needs from outside to draw itself: the renderer, the hot-zone
// sink, the owner id of link zones and a table of 16 numbered images. It owns nothing.
//
// Every chat panel keeps one of its own and hands it to its lines as they draw, so two facades in one
// module never draw through each other's renderer, sink, owner id or images, and releasing one never
// changes what the other draws. There is no module-wide context.
#pragma once

#include "roompanels/host.h"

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
    // Entries from the image count on are always null, so one unsigned compare with MaxImages checks
    // both ends.
    IHostImage* LookupImage(int n) const {
        if (static_cast<unsigned>(n) >= static_cast<unsigned>(MaxImages)) return nullptr;
        return images_[n];
    }

private:
    IHostImage* images_[MaxImages] = {}; // null from imageCount_ on
    bool vacant_[MaxImages] = {};        // taken out by UnregisterImages
    int imageCount_ = 0;
};
