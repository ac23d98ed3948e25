// DrawRegistry: what rich-text lines need from outside to draw themselves, module-wide: the renderer,
// the hot-zone sink, the owner id of link zones and a table of 16 numbered images. The chat panel
// fills it; lines read it while drawing. It owns nothing.
#pragma once

#include "roompanels/host.h"

namespace DrawRegistry {

enum : int { MaxImages = 16 };

void SetRenderer(IHostRenderer* renderer);
void SetHotZoneSink(IHotZoneSink* sink);
void SetLinkOwnerId(int id);
IHostRenderer* Renderer();
IHotZoneSink* HotZoneSink();
int LinkOwnerId();

// Appends an image (null too: it takes its number all the same) and returns its number, or -1 when the
// table is full and the image is dropped.
int RegisterImage(IHostImage* image);
// Takes the images numbered first .. first + count - 1 out again, for a panel that hands its images
// back: those numbers select nothing from now on, and numbers freed at the end of the table are
// given out again.
void UnregisterImages(int first, int count);
int ImageCount();
// The image numbered n, or null: n must be 0..15, below the image count, and its entry non-null.
IHostImage* LookupImage(int n);

// Back to the state of a freshly loaded module (tests).
void ResetForTesting();

} // namespace DrawRegistry
