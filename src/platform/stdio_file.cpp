/*
 * Reads lines byte by byte through a C stream that the object owns and closes.
 */
#include "platform/stdio_file.h"

#include <vector>

bool CStdioFile::Open(const char* path) {
    // Comes before the null check, so a failed Open leaves no earlier file open.
    Close();
    if (!path) return false;
    file_ = std::fopen(path, "rb");
    return file_ != nullptr;
}

bool CStdioFile::ReadString(CString& line) {
    line.Empty();
    if (!file_) return false;
    std::vector<char> bytes;
    int c = std::fgetc(file_);
    if (c == EOF) return false;
    while (c != EOF && c != '\n') {
        bytes.push_back(static_cast<char>(c));
        c = std::fgetc(file_);
    }
    // At most one CR goes: CR CR LF keeps the first.
    if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
    line = CString(bytes.data(), static_cast<int>(bytes.size()));
    return true;
}

void CStdioFile::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}
