// Web addresses: the one rule that decides which link targets are web addresses, shared by the markup
// scan (which puts "http://" in front of a target that has neither prefix) and link opening (which hands
// only such targets to the shell). Letters are compared without regard to case.
#pragma once

// What the scan puts in front of a target without a web prefix.
constexpr char WebPrefix[] = "http://";
constexpr int WebPrefixLength = 7;

// True when the length bytes at text begin with "http://" or "https://" (the whole test).
bool StartsWithWebPrefix(const char* text, int length);

// The same, inline where it fails at once: both prefixes are at least seven bytes and begin with an 'h'
// of either case.
inline bool HasWebPrefix(const char* text, int length) {
    return text && length >= WebPrefixLength && (text[0] | 0x20) == 'h' && StartsWithWebPrefix(text, length);
}
