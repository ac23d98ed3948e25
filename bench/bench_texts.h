// The texts the benchmarks feed the component: representative chat lines (GBK markup), lines of a
// chosen length for the growth table, and the same texts as the peer's markup in UTF-8.
#pragma once

#include <string>
#include <vector>

struct LineSample {
    const char* key;        // short name used in benchmark names: latin, chinese, system, dense
    const char* label;      // what the line stands for, for the summary
    std::string markup;     // GBK bytes in the chat markup
    int flags;              // parse flags the chat panel would use for it
    std::string peerMarkup; // the equivalent peer markup, UTF-8
};

// The four representative lines, in a fixed order.
const std::vector<LineSample>& LineSamples();

// User names for the packet flood and the player list: "Player00" ... (at most 20 bytes).
std::string PlayerName(int index);

// Mixed markup (colours, Chinese, Latin, images), cut to at most length bytes without splitting a
// double-byte character.
std::string GrowthText(int length);

// The longest prefix of at most n bytes of text that splits no double-byte character.
std::string CutWhole(const std::string& text, size_t n);

// Our markup rewritten in the peer's: colours as <span foreground>, tagged links as <u>, images and
// link targets dropped, bare addresses kept as text; the result converted from GBK to UTF-8.
std::string ToPeerMarkup(const std::string& markup);

// Packet and announcement texts (GBK markup).
const std::vector<std::string>& UserChatTexts(); // what users type: Latin, Chinese, with a link tag
std::string SystemMessageText();                 // a system message's text: colour and two links
std::string AnnouncementText();                  // a broadcast-style announcement
