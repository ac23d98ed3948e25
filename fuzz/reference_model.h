// A small reference model of the chat panel's visible behaviour, written from the behaviour as it
// reads, with no call into the component: link tag removal, what each packet and message kind stores
// and tells the listener, and which runs a paint draws given the lines' layouts. The markup and the
// character-safe cut are the tests' reference reading (tests/support/reference_markup.h). The fuzz
// targets compare the component with it after every step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/reference_markup.h"

namespace ref {

enum : int {
    Budget = 254,    // every stored text
    ChatBudget = 127 // bytes of a user's chat text
};

std::string CutText(const std::string& text, int n);
std::string StripLinkTags(const std::string& text);

// A directory entry as the chat panel keeps it.
struct User {
    int id, flags, status;
    std::string name; // at most 22 bytes
};
User UserFromRecord(const void* playerInfo116);

enum Store { None, History, Announcement };

// What one packet or message does.
struct Outcome {
    Store store = None;
    std::string line; // the stored text, within the budget
    int parseFlags = 0;
    bool userChat = false; // OnUserChat(id, userChatText)
    std::string userChatText;
    bool shown = false; // OnUserChatShown(id)
    int id = 0;
    bool notice = false; // OnSystemNotice(noticeText)
    std::string noticeText;
};

// AddMessage of a kind, flags and text (the text up to its terminator).
Outcome Message(int kind, int flags, const std::string& text);
// HandlePacket(length, bytes) with the directory and the local user's id; listener says whether one is
// set (the line is stored either way).
Outcome Packet(const uint8_t* bytes, int length, const std::vector<User>& users, int selfId, bool listener);

// A laid-out run as the paint model needs it: kind, text, box relative to its line's origin.
struct Run {
    int kind;
    std::string text;
    long long left, top, right, bottom;
    int image;
};
struct Line {
    std::vector<Run> runs;
    int rowCount;
};
// What one paint of an active panel draws, given its state before the paint.
struct PaintInput {
    long long left, top, right, bottom; // panel rectangle
    long long screenWidth, screenHeight;
    std::vector<const Line*> announcements;
    std::vector<const Line*> history;
    int firstRow, visibleRows;
};
struct PaintOutput {
    std::vector<std::string> texts;                // DrawText texts, in order
    std::vector<int> images;                       // image numbers drawn (whether registered or not)
    int links = 0;                                 // link runs drawn (one underline and zone each)
    std::vector<long long> underlines;             // x1, y, x2 of each link's underline
    std::vector<std::string> newestLineTexts;      // texts drawn of the newest history line
    std::vector<std::string> newestLineLastRowAll; // non-empty texts on that line's last row
};
PaintOutput Paint(const PaintInput& in);
// SetThumbPos(y) on a track from top to bottom (bottom >= top): the thumb's position and the first row.
void Thumb(int top, int bottom, int totalRows, int visibleRows, int y, int& thumbPos, int& firstRow);
// The first history line shown and the rows of it above the view, for a first row.
void Locate(const std::vector<int>& rowCounts, int firstRow, int visibleRows, int& firstMessage, int& rowOffset);

} // namespace ref
