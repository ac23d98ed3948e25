#include "playerlist/rank_table.h"

#include <climits>

#include "common/ascii.h"
#include "platform/stdio_file.h"

namespace {

// The signed decimal number at the start of text (after white space), stopping at the first byte that
// is not a digit; 0 without digits. Values beyond 32 bits saturate.
int ParseRankNumber(const char* text, int length) {
    if (!text) return 0;
    int i = 0;
    while (i < length && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

// Bytes of a line that are read; the rest of a longer line is skipped. A valid line is far shorter: a
// title of at most 21 bytes, '=' and a number (a sign and ten digits, perhaps after a few blanks), or
// the header's five-byte key, '=' and the count. 256 keeps every such line whole with room to spare,
// and a huge line then costs 256 bytes of memory and one pass over its bytes.
const int RankLineMaxBytes = 256;

// Reads the header and the entries; false at the first fault.
bool ReadRankFile(CStdioFile& file, RankTable& table) {
    CString line;
    if (!file.ReadString(line, RankLineMaxBytes) || line.Find('=') < 0) return false;
    // The count starts at the seventh byte, wherever the '=' stands.
    const CString countText = line.Mid(6);
    table.count = ParseRankNumber(countText.GetString(), countText.GetLength());
    if (table.count < 1 || table.count > RankTitleMax) return false;
    for (int i = 0; i < table.count; ++i) {
        if (!file.ReadString(line, RankLineMaxBytes)) return false;
        const int equals = line.Find('=');
        if (equals < 0) return false;
        // Bound of the title field: 1 to RankTitleMaxBytes bytes, else the load fails.
        if (equals == 0 || equals > RankTitleMaxBytes) return false;
        table.thresholds[i] = ParseRankNumber(line.GetString() + equals + 1, line.GetLength() - equals - 1);
        // A zero byte ends the title as a C string does: the text drawn is exactly the text kept.
        const char* title = line.GetString();
        int titleLength = 0;
        while (titleLength < equals && title[titleLength] != '\0')
            ++titleLength;
        table.titles[i] = line.Left(titleLength);
    }
    return true;
}

} // namespace

void LoadRankTable(const char* path, RankTable& table) {
    table.loaded = false;
    CStdioFile file;
    if (!file.Open(path)) return;
    table.loaded = ReadRankFile(file, table);
    file.Close();
}

int LookupRankTitle(const RankTable& table, int score, CString& out) {
    if (!table.loaded) return 0;
    int best = -1;
    int lowest = -1;
    for (int i = 0; i < table.count && i < RankTitleMax; ++i) {
        const int threshold = table.thresholds[i];
        if (threshold <= score && (best < 0 || threshold > table.thresholds[best])) best = i;
        if (lowest < 0 || threshold < table.thresholds[lowest]) lowest = i;
    }
    const int chosen = best >= 0 ? best : lowest;
    if (chosen < 0) return 0;
    out = table.titles[chosen];
    return 1;
}
