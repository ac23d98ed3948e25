// The text of a chat line as the host's listener hears it: without the link tags of the markup.
#pragma once

#include "roompanels/cstring.h"

// Removes "/<e0001...>" and "</e...>" tags: the first opening tag of the rest if there is one, else its
// first closing tag, each up to and including its '>'. A tag without a '>' stays, with all after it.
CString StripLinkTags(const CString& text);
// The same for length bytes of text, written to out with a terminator: out has room for length + 1
// bytes (the result is never longer than the text); out may be null to measure. Returns the length.
int StripLinkTagsInto(const char* text, int length, char* out);
