// roompanels-markup: shows how the chat panel reads a line of markup, for people who write
// announcements and system texts.
//
//   roompanels-markup [--utf8] [--width N] [--flags N | --as KIND] [--json] [--png FILE] [MARKUP]
//
// Without MARKUP the text is read from standard input (one trailing line end is dropped). Every run
// the parser makes is printed with its kind, row, column, pixel box, colour, text and link target;
// markup that the panel reads otherwise than its writer most likely meant is warned about on stderr.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "data_files.h"
#include "markup_png.h"
#include "markup_report.h"
#include "markup_warnings.h"
#include "render/gbk_text.h"
#include "richtext/rich_line.h"

namespace {

// Serves both as the initial value of Options::font and as the path that the help text prints.
constexpr const char* DefaultFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// The initial values are what a run without options uses. haveText is kept apart from text because
// an empty MARKUP argument is a valid line: it must not make the tool wait for standard input.
struct Options {
    bool utf8 = false;
    bool json = false;
    int width = 40;
    int flags = 7;
    std::string png;
    std::string font = DefaultFont;
    bool haveText = false;
    std::string text;
    std::string as; // the kind of line --as named, or empty
    // Needed because flags alone cannot show that --flags was given: 7 is also the default.
    bool flagsGiven = false;
};

// The flags the chat panel parses each kind of line with: the history keeps links only for system
// messages and notices; players' chat, the host's own history lines and announcements drop them.
struct LineKind {
    const char* name;
    int flags;
};
// With the bit values from the help text, markup and colours make 1 + 4 = 5, and links raise that
// to 7. The help text and the --as error message spell out these names, and the help the numbers
// too, so a change here has to be repeated there.
constexpr LineKind LineKinds[] = {
    {"history", ParseMarkup | ParseColours},
    {"announcement", ParseMarkup | ParseColours},
    {"system", ParseMarkup | ParseLinks | ParseColours},
    {"notice", ParseMarkup | ParseLinks | ParseColours},
    {"chat", ParseMarkup | ParseColours},
};

void Usage(FILE* out) {
    std::fprintf(out,
                 "usage: roompanels-markup [--utf8] [--width N] [--flags N | --as KIND] [--json] [--png FILE]\n"
                 "                         [MARKUP]\n"
                 "  MARKUP       the line (default: read from standard input)\n"
                 "  --utf8       the markup is UTF-8 (default: GBK bytes, as the component receives them)\n"
                 "  --width N    wrap width in cells of 6 pixels, 1 to 300 (default 40)\n"
                 "  --flags N    parse flags, 0 to 7: 1 markup, 2 links, 4 colours (default 7)\n"
                 "  --as KIND    the flags the panel uses for that kind of line: system or notice 7 (links);\n"
                 "               chat (a player's line), history (a host's history line) or announcement 5\n"
                 "  --json       print JSON instead of a table\n"
                 "  --png FILE   also draw the line into FILE with the demo's renderer\n"
                 "  --font FILE  TrueType font for --png (default: %s)\n"
                 "A line break in the markup is a newline byte (in bash: $'first\\nsecond').\n"
                 "Warnings go to standard error, the table stays on standard output: a link tag without\n"
                 "'>' or without \"</e>\", a colour that is not six hexadecimal digits, an image number no\n"
                 "badge has (badges are 0 to 4), an image tag that eats the text after it, a tag shown as\n"
                 "text. Characters are counted from 1, a double-byte character as one.\n",
                 DefaultFont);
}

// Returns the exit code so that callers can write "return Fail(...)". The code is positive because
// ParseOptions uses 0 to go on and a negative value for help.
int Fail(const std::string& message) {
    std::fprintf(stderr, "roompanels-markup: %s\n", message.c_str());
    return 2;
}

// Accepts text only when the number runs to its end, so "40x" is refused, and leaves *out
// untouched on failure, which keeps the option's earlier value.
bool ReadInt(const char* text, long low, long high, int* out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // A number too large for long comes back from strtol as the largest or smallest long, which
    // the range check refuses as well.
    if (*end != '\0' || value < low || value > high) return false;
    *out = static_cast<int>(value);
    return true;
}

// Parses the command line; returns 0 to go on, or the exit code.
int ParseOptions(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option whose branch reads argv[++i] has to be in this list, as the check below is
        // what keeps that read from running past the last argument.
        const bool takesValue = a == "--width" || a == "--flags" || a == "--as" || a == "--png" || a == "--font";
        if (takesValue && i + 1 >= argc) return Fail(a + " needs a value");
        if (a == "--utf8") {
            o->utf8 = true;
        } else if (a == "--json") {
            o->json = true;
        } else if (a == "--width") {
            // The panel's widths: a line parsed at 0 cells shows nothing, one above 300 is not parsed.
            if (!ReadInt(argv[++i], 1, 300, &o->width))
                return Fail(std::string("the width must be a number from 1 to 300, not '") + argv[i] + "'");
        } else if (a == "--flags") {
            if (!ReadInt(argv[++i], 0, 7, &o->flags))
                return Fail(std::string("the flags must be a number from 0 to 7, not '") + argv[i] + "'");
            o->flagsGiven = true;
        } else if (a == "--as") {
            o->as = argv[++i];
            const LineKind* kind = nullptr;
            // kind points into the static table, not at a copy, so it stays valid after the loop;
            // null means that no name matched.
            for (const LineKind& k : LineKinds)
                if (o->as == k.name) kind = &k;
            if (!kind) return Fail("--as takes history, announcement, system, notice or chat, not '" + o->as + "'");
            o->flags = kind->flags;
        } else if (a == "--png") {
            o->png = argv[++i];
        } else if (a == "--font") {
            o->font = argv[++i];
        } else if (a == "--help" || a == "-h") {
            Usage(stdout);
            // Negative tells main to stop with exit code 0. Arguments after --help are not looked
            // at, so a mistake there is not reported.
            return -1;
        } else if (a == "--") {
            // Takes the next argument as markup whatever it begins with, so a line such as
            // "--width" can be shown. Arguments after that one are read as options again, and a
            // "--" at the very end leaves the text to come from standard input.
            if (i + 1 < argc) {
                o->text = argv[++i];
                o->haveText = true;
            }
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            // Only two leading dashes make an unknown option; "-5" goes on to the branches below
            // and is taken as markup.
            return Fail("unknown option '" + a + "' (see --help)");
        } else if (o->haveText) {
            // Reached, for example, when the shell splits an unquoted line at its spaces.
            return Fail("give one line of markup (quote it), not several arguments");
        } else {
            o->text = a;
            o->haveText = true;
        }
    }
    // Checked after the loop so that the order of the two options does not matter.
    if (o->flagsGiven && !o->as.empty()) return Fail("give --flags or --as, not both");
    return 0;
}

// The result ends with a slash in both cases, so a file name can be appended directly:
// "/usr/bin/tool" gives "/usr/bin/".
std::string ExecutableDirectory() {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "./";
    // readlink writes no terminator, so the length has to come from n.
    std::string path(buffer, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/') + 1);
}

} // namespace

// Takes the text through fixed stages: read, check, convert to GBK, parse, warn, report, and draw
// if asked. Each failure ends with exit code 2; warnings leave the exit code at 0.
int main(int argc, char** argv) {
    Options o;
    const int parsed = ParseOptions(argc, argv, &o);
    if (parsed != 0) return parsed < 0 ? 0 : parsed;

    std::string input = o.text;
    if (!o.haveText) {
        input.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        // The newline has to go first, so that a "\r\n" ending loses both bytes. Just one line end
        // is dropped: of two trailing newlines the first stays and is read as a row break. Text
        // from the command line is left as it is.
        if (!input.empty() && input.back() == '\n') input.pop_back();
        if (!input.empty() && input.back() == '\r') input.pop_back();
    }
    // SetText receives a plain C string below, so the text would end at the zero without a word to
    // the user.
    if (input.find('\0') != std::string::npos) return Fail("the markup holds a zero byte; a line ends at its first");

    // Without --utf8 the bytes go to the parser unchanged and unchecked.
    std::string gbk = input;
    if (o.utf8) {
        // Validity is tested before converting so that the two failures get different messages:
        // broken UTF-8 here, a character without a GBK form below.
        if (!demo::IsValidUtf8(input)) return Fail("the markup is not valid UTF-8 (leave out --utf8 for GBK bytes)");
        if (!demo::Utf8ToGbk(input, &gbk)) {
            uint32_t codepoint = 0;
            int character = 0;
            if (!markup::FindCharacterWithoutGbk(input, &codepoint, &character))
                return Fail("the markup has a character that GBK cannot hold");
            // The longest result is 2 + 8 hexadecimal digits + 14 + 11 characters for the number,
            // 35 in all, so 64 bytes are enough.
            char where[64];
            std::snprintf(where, sizeof where, "U+%04X at character %d", static_cast<unsigned>(codepoint), character);
            return Fail("GBK cannot hold the character '" + demo::EncodeUtf8(codepoint) + "' (" + where +
                        "); the component takes GBK text only");
        }
    }

    // The text must be set before Parse. The report and the drawing both use this one parsed line,
    // so they show the same runs.
    CRichLine line;
    line.SetText(gbk.c_str());
    line.Parse(o.flags, o.width);

    // Looks at the GBK bytes rather than the input, with the same flags as the parser. Writing to
    // stderr keeps the JSON on standard output parseable.
    for (const markup::Warning& w : markup::FindWarnings(gbk, o.flags))
        std::fprintf(stderr, "roompanels-markup: warning: character %d: %s\n", w.character, w.message.c_str());

    // Holds a pointer to line, which therefore has to outlive it.
    const markup::ReportInput report = {&line, o.width, o.flags};
    if (o.json)
        markup::PrintJson(stdout, report);
    else
        markup::PrintTable(stdout, report);

    // Comes after the report, so a drawing that fails still leaves the table or JSON on standard
    // output, though the exit code is then 2.
    if (!o.png.empty()) {
        markup::PngRequest request;
        request.path = o.png;
        request.fontPath = o.font;
        // Data files are looked for beside the executable, so the tool can be started from any
        // working directory.
        request.dataDir = ExecutableDirectory();
        // Only warns: the drawing is attempted either way.
        demo::WarnMissingDataFiles(stderr, "roompanels-markup", request.dataDir, true);
        request.width = o.width;
        std::string error;
        if (!markup::RenderPng(line, request, &error)) return Fail(error);
        // Left out with --json, as an extra line would spoil the JSON output.
        if (!o.json) std::printf("drawn into %s\n", o.png.c_str());
    }
    return 0;
}
