/*
 * Runs one named piece of work count times between CountingOn and CountingOff. Building the room,
 * filling it and warming up the history come before CountingOn, so they stay out of the count. The
 * room is built before the name is looked at, and an unknown name falls through to the final
 * false.
 */
#include "lean_repeat.h"

#include <cstring>
#include <vector>

#include "lean_counting.h"
#include "lean_room.h"
#include "lean_stream.h"
#include "room_layout.h"

namespace {
// Announcements leave after 1200 paints; frames counted stay below that, so none leaves during them.
enum : long { MaxFrames = 1000 };
} // namespace

bool RepeatWork(CreateOldMjVAROFunc factory, const char* work, long count) {
    if (count <= 0) return false;
    // Declared before the room, so it is destroyed after the panels that were given pointers to
    // it.
    LeanHost host;
    LeanRoom room(factory, host);
    if (!room.Valid()) return false;
    if (std::strcmp(work, "stream") == 0) {
        std::vector<ChatMessage> messages;
        for (int k = 0; k < SampleCount(); ++k)
            messages.push_back(room_layout::HistoryMessage(k));
        LineStream stream(messages);
        for (int i = 0; i < 4 * LeanRoom::HistoryCapacity; ++i) // every slot has held a line of the stream
            room.chat->AddMessage(&stream.Next());
        CountingOn();
        for (long i = 0; i < count; ++i)
            room.chat->AddMessage(&stream.Next());
        CountingOff();
        return true;
    }
    // The frame limit comes after the stream branch, so a stream count may exceed 1000.
    if (count > MaxFrames) return false;
    room.FillHistory();
    if (std::strcmp(work, "chat-frame") == 0) {
        room.TopUpAnnouncements();
        CountingOn();
        for (long i = 0; i < count; ++i)
            room.chat->Paint(room.target);
        CountingOff();
        return true;
    }
    if (std::strcmp(work, "history-frame") == 0) { // the chat panel without announcements
        CountingOn();
        for (long i = 0; i < count; ++i)
            room.chat->Paint(room.target);
        CountingOff();
        return true;
    }
    if (std::strcmp(work, "list-frame") == 0) {
        CountingOn();
        for (long i = 0; i < count; ++i)
            room.list->Paint(room.target);
        CountingOff();
        return true;
    }
    return false;
}
