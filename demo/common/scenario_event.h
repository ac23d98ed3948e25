// The scripted room session's events as both hosts play them (header-only, without the C++ library).
// The file's grammar is described in scenario_parser.h; every text is GBK by the time it is here.
#pragma once

#include <stdlib.h>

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

// A parsed session, played in order against a clock in milliseconds.
struct Scenario {
    ScenarioEvent* events = nullptr; // malloc'd, freed with the scenario
    int count = 0;
    int next = 0;

    Scenario() = default;
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;
    ~Scenario() { free(events); }

    // The next event due at or before nowMs, or null.
    const ScenarioEvent* Next(double nowMs) {
        if (next < count && events[next].atMs <= nowMs) return &events[next++];
        return nullptr;
    }
};
