// Rank files: arbitrary bytes written as "rank.ini", loaded, then looked up. A loaded table holds 1..30
// entries of 1..21 bytes each, and table and lookups agree with a reading of the same bytes done here
// line by line. Input: the file's bytes; the last 16 bytes also serve as four scores to look up.
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_host.h"
#include "playerlist/rank_table.h"

namespace {

std::string filePath;

// Lines as the loader reads them: ended by LF, one CR before the LF dropped, a last line without an
// end still a line, and at most the first 256 bytes of each kept (the reader skips the rest).
std::vector<std::string> SplitLines(const uint8_t* data, size_t size) {
    enum : size_t { LineLimit = 256 };
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < size) {
        size_t end = start;
        while (end < size && data[end] != '\n')
            ++end;
        std::string line(reinterpret_cast<const char*>(data) + start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > LineLimit) line.resize(LineLimit);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Signed decimal after white space; saturates beyond 32 bits.
int Number(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::strchr(" \t\n\v\f\r", text[i]) && text[i] != '\0')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 1LL << 32) value = 1LL << 32;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    return static_cast<int>(value);
}

struct Expected {
    bool loaded = false;
    std::vector<std::string> titles;
    std::vector<int> thresholds;
};

Expected Read(const std::vector<std::string>& lines) {
    Expected e;
    if (lines.empty() || lines[0].find('=') == std::string::npos) return e;
    const int count = Number(lines[0].size() > 6 ? lines[0].substr(6) : std::string());
    if (count < 1 || count > 30) return e;
    for (int i = 0; i < count; ++i) {
        if (static_cast<size_t>(i) + 1 >= lines.size()) return e;
        const std::string& line = lines[static_cast<size_t>(i) + 1];
        const size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0 || equals > 21) return e;
        // A zero byte ends the title, as a C string ends: the text drawn is the text kept.
        const std::string title = line.substr(0, equals);
        e.titles.push_back(title.substr(0, title.find('\0')));
        e.thresholds.push_back(Number(line.substr(equals + 1)));
    }
    e.loaded = true;
    return e;
}

std::string ExpectedTitle(const Expected& e, int score) {
    int best = -1, lowest = -1;
    for (size_t i = 0; i < e.thresholds.size(); ++i) {
        const int t = e.thresholds[i];
        if (t <= score && (best < 0 || t > e.thresholds[static_cast<size_t>(best)])) best = static_cast<int>(i);
        if (lowest < 0 || t < e.thresholds[static_cast<size_t>(lowest)]) lowest = static_cast<int>(i);
    }
    return e.titles[static_cast<size_t>(best >= 0 ? best : lowest)];
}

std::string Bytes(const CString& s) { return std::string(s.GetString(), static_cast<size_t>(s.GetLength())); }

// A title is drawn as a C string: what is kept of it ends at its first zero byte.
std::string Shown(const std::string& title) { return title.substr(0, title.find('\0')); }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* dir = std::getenv("TMPDIR");
    filePath = std::string(dir && *dir ? dir : "/tmp") + "/roompanels-rank-" + std::to_string(getpid()) + ".ini";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (std::FILE* f = std::fopen(filePath.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }

    // Load into a table that held something before: a failed load must not leave it usable.
    RankTable table;
    table.loaded = true;
    table.count = 1;
    table.titles[0] = "stale";
    LoadRankTable(filePath.c_str(), table);
    const Expected expected = Read(SplitLines(data, size));

    FUZZ_CHECK(table.loaded == expected.loaded, "loaded %d, expected %d", table.loaded, expected.loaded);
    FuzzInput in(size >= 16 ? data + size - 16 : data, size >= 16 ? 16 : size);
    int scores[6] = {in.Raw32(), in.Raw32(), in.Raw32(), in.Raw32(), INT_MIN, INT_MAX};
    for (int score : scores) {
        CString out("untouched");
        const int found = LookupRankTitle(table, score, out);
        if (!table.loaded) {
            FUZZ_CHECK(found == 0 && out == "untouched", "lookup on an unloaded table gave %d", found);
            continue;
        }
        FUZZ_CHECK(found == 1, "lookup on a loaded table gave %d", found);
        FUZZ_CHECK(Bytes(out) == Shown(ExpectedTitle(expected, score)), "score %d: title '%.30s'", score,
                   out.GetString());
    }
    if (table.loaded) {
        FUZZ_CHECK(table.count >= 1 && table.count <= RankTitleMax, "count %d", table.count);
        FUZZ_CHECK(static_cast<size_t>(table.count) == expected.titles.size(), "count %d, expected %zu", table.count,
                   expected.titles.size());
        for (int i = 0; i < table.count; ++i) {
            const int n = table.titles[i].GetLength();
            // 1 to 21 bytes before the '=', of which a zero byte ends the title: it may be empty.
            FUZZ_CHECK(n >= 0 && n <= RankTitleMaxBytes, "title %d is %d bytes", i, n);
            FUZZ_CHECK(table.titles[i].GetString()[n] == '\0', "title %d not terminated", i);
            FUZZ_CHECK(Bytes(table.titles[i]) == Shown(expected.titles[static_cast<size_t>(i)]), "title %d differs", i);
            FUZZ_CHECK(table.thresholds[i] == expected.thresholds[static_cast<size_t>(i)],
                       "threshold %d: %d, expected %d", i, table.thresholds[i],
                       expected.thresholds[static_cast<size_t>(i)]);
        }
    }
    return 0;
}
