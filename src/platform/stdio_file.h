// CStdioFile: reads a file line by line, as text. A line ends at LF or CR LF, the end not included; a
// last line without an end is still a line. Bytes are kept as they are, zero bytes included. An empty
// path opens nothing.
#pragma once

#include <climits>
#include <cstdio>

#include "roompanels/cstring.h"

class CStdioFile {
public:
    CStdioFile() = default;
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;
    ~CStdioFile() { Close(); }

    bool Open(const char* path);
    // The next line into line; false at the end of the file (line is then empty). At most maxBytes
    // bytes of the line are kept; the rest of it is read and dropped, so a line of any length costs
    // no more memory than that.
    bool ReadString(CString& line, int maxBytes = INT_MAX);
    void Close();

private:
    std::FILE* file_ = nullptr;
};
