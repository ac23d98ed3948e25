// The scripted room session, read from the Linux demo's scenario file (demo/scenario.txt, UTF-8; its
// commands are listed in demo/scenario.h). This reader is the host's own, without the C++ library:
// texts are turned into GBK with code page 936 when the file is read, and a line that does not parse
// is refused with "file:line: what is wrong".
#pragma once

#include "system.h"

enum class Command {
    Self,
    Join,
    Update,
    Leave,
    Chat,
    Broadcast,
    System,
    Notice,
    History,
    Announce,
    Click,
    DoubleClick,
    Wheel,
    Thumb,
    Key,
    Type,
    Enter,
};

// Budgets of the records the scenario is turned into.
enum : int {
    ScenarioNameBytes = 25,       // PlayerInfo::name is 26 bytes with its terminator
    ScenarioSenderNameBytes = 20, // a packet's sender name field is 21 bytes
    ScenarioTextBytes = 1000,     // generous; the component cuts texts to its own budgets
    ScenarioTypedBytes = 127,     // the text field holds what one chat packet keeps
};

struct ScenarioEvent {
    int line;
    double atMs;
    Command command;
    int id;
    int seat;
    int score;
    int flags;                        // PlayerFlag bits
    int status;                       // PlayerStatusChatMuted when muted
    char name[ScenarioNameBytes + 1]; // GBK: a player's or a broadcast sender's name
    char text[ScenarioTextBytes + 1]; // GBK: chat, markup or typed text
    int textLength;
    bool listRow;
    int row;
    int x, y;
    bool chatPanel; // wheel: over the chat panel (else the list)
    bool up;
    int steps;
    char key[12];
};

struct Scenario {
    ScenarioEvent* events = nullptr; // malloc'd
    int count = 0;
    int next = 0;

    // The next event due at or before nowMs, or null.
    const ScenarioEvent* Next(double nowMs) {
        if (next < count && events[next].atMs <= nowMs) return &events[next++];
        return nullptr;
    }
};

// Parses content (length bytes). On failure returns false with error set ("name:line: ..."); the
// events that parsed before the bad line are kept.
bool ParseScenario(const char* content, int length, const char* sourceName, Scenario* out, char* error,
                   int errorCapacity);
bool LoadScenario(const char* path, Scenario* out, char* error, int errorCapacity);
void FreeScenario(Scenario* scenario);
