// CStdioFile: reads a file line by line, as text. A line ends at LF or CR LF, the end not included; a
// last line without an end is still a line. Bytes are kept as they are, zero bytes included.
#pragma once

#include <cstdio>

#include "roompanels/cstring.h"

class CStdioFile {
public:
    CStdioFile() = default;
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;
    ~CStdioFile() { Close(); }

    bool Open(const char* path);
    // The next line into line; false at the end of the file (line is then empty).
    bool ReadString(CString& line);
    void Close();

private:
    std::FILE* file_ = nullptr;
};
