/*
 * Tallies every host call in one HostCallCounts, shared by the host and its images, and hands out
 * images from a table inside the host.
 */
#include "null_host.h"

void NullImage::Draw(void*, int, int, int) {
    if (counts) ++counts->imageDraw;
}

NullHost::NullHost() {
    // The images point into this object, so it must stay at one address.
    for (NullImage& image : images_)
        image.counts = &counts;
}

IHostImage* NullHost::LoadImage(const char* path) {
    ++counts.loadImage;
    if (!path) return nullptr;
    // Every load gets an image that draws (and counts) nothing; images are reused round the table.
    NullImage* image = &images_[nextImage_];
    // Slot 15 is followed by slot 0: the 17th load returns the first image again, released or not.
    nextImage_ = (nextImage_ + 1) % MaxImages;
    return image;
}

void NullHost::ReleaseImage(IHostImage** image) {
    ++counts.releaseImage;
    // Nothing is freed, since the image is a slot of images_.
    if (image) *image = nullptr;
}

void NullHost::DrawText(void*, CStringArg textArg, int, int, uint32_t, int) {
    const CString text = TakeTextArg(textArg);
    ++counts.drawText;
    counts.drawTextBytes += text.GetLength();
}

void NullHost::DrawLine(void*, int, int, int, int, uint32_t, int) { ++counts.drawLine; }

void NullHost::HighlightRect(void*, int, int, int, int, uint32_t) { ++counts.highlightRect; }

void NullHost::ShadeRect(void*, int, int, int, int, uint32_t) { ++counts.shadeRect; }

void NullHost::AddZone(int, int, int, int, int, intptr_t) { ++counts.addZone; }

// PaintCalls leaves the listener counts out.
void NullHost::OnUserChat(int, const char*) { ++counts.onUserChat; }

void NullHost::OnUserChatShown(int) { ++counts.onUserChatShown; }

void NullHost::OnSystemNotice(const char*) { ++counts.onSystemNotice; }
