/*
 * Reads a whole scenario file into memory and passes it to the shared parser, with ToGbk as the
 * callback that converts its texts.
 */
#include "scenario.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "common/scenario_parser.h"
#include "render/gbk_text.h"

namespace demo {
namespace {

// The parser's conversion, through the demo's iconv-based one.
int ToGbk(const char* utf8, int length, char* out, int capacity) {
    std::string gbk;
    if (!Utf8ToGbk(std::string(utf8, static_cast<size_t>(length)), &gbk)) return -1;
    // A size equal to the capacity is refused too, since the terminating zero is copied as well:
    // 10 bytes need a capacity of 11.
    if (gbk.size() >= static_cast<size_t>(capacity)) return -1;
    std::memcpy(out, gbk.c_str(), gbk.size() + 1);
    return static_cast<int>(gbk.size());
}

} // namespace

bool LoadScenario(const std::string& path, Scenario* events, std::string* error) {
    // Binary mode hands the parser the file's bytes unchanged, line endings included.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = "cannot read the scenario " + path;
        return false;
    }
    std::stringstream content;
    content << file.rdbuf();
    const std::string text = content.str();
    char message[768];
    if (ParseScenario(text.data(), static_cast<int>(text.size()), path.c_str(), ToGbk, events, message, sizeof message))
        return true;
    *error = message;
    return false;
}

} // namespace demo
