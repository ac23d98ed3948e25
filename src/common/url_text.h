// What of a link target may reach the system shell.
#pragma once

// Writes target (length bytes) into out as a text in which only the bytes that may stand in a URL
// appear as they are: ASCII letters, digits and - . _ ~ : / ? # [ ] @ ! $ & ' ( ) * + , ; = %. Every
// other byte (blanks, quotes, control bytes, GBK bytes, ...) becomes %XX with upper-case hex digits,
// so the target is one argument that no command line can split or steer. Returns the length written,
// or -1 (out untouched beyond its first byte) when the encoded text and its terminator do not fit in
// capacity bytes.
int EncodeUrlForShell(const char* target, int length, char* out, int capacity);
