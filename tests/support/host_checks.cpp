/*
 * Judges each recorded host call by fixed rules and reports a breach through the fail callback,
 * together with a description of the call. Loads and releases are balanced per image in loads_,
 * with outstanding_ as the sum, and draws are judged against that balance. Calls must therefore
 * arrive in the order they were made, and CheckAllHandedBack belongs after the last expected
 * release.
 */
#include "support/host_checks.h"

#include <cstring>

namespace {
const uint32_t kUnderline = 0xFFFFFF00u;
const uint32_t kSelection = 0xFFF1E7CFu;
const uint32_t kBand = 0xFF000080u;
const int kBandHeight = 18;
const size_t kLongestPath = 4096;
} // namespace

void HostChecker::Fail(const std::string& what, const HostCall& call) { fail_(what + ": " + Describe(call)); }

// Gives 0 both for an image never loaded and for one fully handed back. It uses find, so asking
// adds no entry.
int HostChecker::Outstanding(const IHostImage* image) const {
    const auto it = loads_.find(image);
    return it == loads_.end() ? 0 : it->second;
}

void HostChecker::Check(const HostCall& call) {
    switch (call.op) {
    case HostCall::LoadImage:
        if (call.text.empty() || call.text.size() >= kLongestPath) Fail("LoadImage without a usable path", call);
        // A failed load has a null image and leaves nothing to hand back.
        if (call.image) {
            ++loads_[call.image];
            ++outstanding_;
        }
        break;
    case HostCall::ReleaseImage:
        if (!call.variable) {
            Fail("ReleaseImage without the address of a variable", call);
            break;
        }
        if (!call.image) break; // an empty variable is handed back too
        if (Outstanding(call.image) == 0) {
            Fail("an image handed back after it was handed back (or never loaded)", call);
            break;
        }
        // The entry stays in the map at 0, so a later load that gets the same address counts up
        // from there.
        --loads_[call.image];
        --outstanding_;
        break;
    case HostCall::ImageDraw:
        if (Outstanding(call.image) == 0) Fail("an image drawn after it was handed back (or never loaded)", call);
        if (call.last != 0) Fail("an image drawn with flags", call);
        break;
    case HostCall::DrawText:
        if (call.last != 0) Fail("DrawText with flags", call);
        if (call.textData) {
            if (call.textData[call.textLength] != '\0') Fail("DrawText text not terminated", call);
            // strlen stops at the first zero byte: four bytes "ab", zero, "c" give 2 instead of 4.
            if (std::strlen(call.textData) != static_cast<size_t>(call.textLength))
                Fail("DrawText text holds a zero byte", call);
        }
        break;
    case HostCall::DrawLine:
        // For a line, b and d are the y coordinates of its two ends and last is its width.
        if (call.b != call.d) Fail("underline not horizontal", call);
        if (call.colour != kUnderline || call.last != 1) Fail("underline colour or width", call);
        break;
    case HostCall::HighlightRect:
        if (call.d != kBandHeight || call.colour != kSelection) Fail("selection band height or colour", call);
        break;
    case HostCall::ShadeRect:
        if (call.colour != kBand) Fail("announcement band colour", call);
        break;
    case HostCall::AddZone:
        break;
    }
}

void HostChecker::CheckAllHandedBack() {
    for (const auto& image : loads_)
        if (image.second != 0)
            fail_("an image loaded and not handed back (" + std::to_string(image.second) + " loads left)");
}
