/*
 * Reads a whole file into one growing heap buffer, then hands the bytes and their count to
 * ParseScenario, with Utf8ToGbk as an argument, and returns its verdict.
 */
#include "scenario.h"

#include "common/scenario_parser.h"
#include "gbk_text.h"

bool LoadScenario(const char* path, Scenario* out, char* error, int errorCapacity) {
    FILE* file = fopen(path, "rb");
    if (!file) {
        FormatText(error, errorCapacity, "cannot read the scenario %s", path);
        return false;
    }
    char* content = nullptr;
    int length = 0;
    for (int capacity = 0;;) {
        if (length == capacity) {
            // Doubling from 16384: a 40000-byte file takes 16384, 32768, then 65536, and realloc
            // carries over the bytes already read.
            capacity = capacity ? capacity * 2 : 16384;
            char* more = static_cast<char*>(realloc(content, static_cast<size_t>(capacity)));
            if (!more) break;
            content = more;
        }
        const size_t got = fread(content + length, 1, static_cast<size_t>(capacity - length), file);
        if (got == 0) break;
        length += static_cast<int>(got);
    }
    fclose(file);
    const bool ok = ParseScenario(content, length, path, Utf8ToGbk, out, error, errorCapacity);
    free(content);
    return ok;
}
