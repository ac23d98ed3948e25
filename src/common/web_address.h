// Web addresses: the one rule that decides which link targets are web addresses, shared by the markup
// scan (which puts "http://" in front of a target that has neither prefix) and link opening (which hands
// only such targets to the shell). Letters are compared without regard to case.
#pragma once

// True when the length bytes at text begin with "http://" or "https://".
bool HasWebPrefix(const char* text, int length);

// What the scan puts in front of a target without a web prefix.
constexpr char WebPrefix[] = "http://";
constexpr int WebPrefixLength = 7;
