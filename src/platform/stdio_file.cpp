#include "platform/stdio_file.h"

#include <vector>

bool CStdioFile::Open(const char* path) {
    Close();
    if (!path || path[0] == '\0') return false;
    file_ = std::fopen(path, "rb");
    return file_ != nullptr;
}

bool CStdioFile::ReadString(CString& line, int maxBytes) {
    line.Empty();
    if (!file_) return false;
    int c = std::fgetc(file_);
    if (c == EOF) return false;
    const size_t keep = maxBytes > 0 ? static_cast<size_t>(maxBytes) : 0;
    std::vector<char> bytes;
    bool cut = false; // bytes beyond keep were dropped
    int last = EOF;   // the line's last byte, kept or not
    for (; c != EOF && c != '\n'; c = std::fgetc(file_)) {
        last = c;
        if (bytes.size() < keep)
            bytes.push_back(static_cast<char>(c));
        else
            cut = true;
    }
    // A CR that ends the line is part of its end; when it was dropped there is nothing to take off.
    if (last == '\r' && !cut) bytes.pop_back();
    line = CString(bytes.data(), static_cast<int>(bytes.size()));
    return true;
}

void CStdioFile::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}
