/*
 * Prints the runs of a parsed line, either as an aligned table or as a JSON object. Both printers
 * read the same run list and turn its GBK text into UTF-8 first; they differ in how they escape
 * it, Visible serving the table and JsonString the JSON. Neither changes the line or keeps
 * anything between calls.
 */
#include "markup_report.h"

#include <string>

#include "render/gbk_text.h"

namespace markup {
namespace {

const char* KindName(int kind) {
    switch (kind) {
    case KindText:
        return "text";
    case KindLink:
        return "link";
    case KindImage:
        return "image";
    default:
        return "other";
    }
}

std::string Utf8(const TextSpan& gbk) { return demo::GbkToUtf8(gbk.GetString(), static_cast<size_t>(gbk.GetLength())); }
// A link target is copied out rather than read in place: the buffer has one byte more than the
// target for the closing zero, which is removed again before the conversion.
std::string Utf8(const LinkTarget& gbk) {
    std::string bytes(static_cast<size_t>(gbk.GetLength()) + 1, '\0');
    gbk.CopyTo(&bytes[0], static_cast<int>(bytes.size()));
    bytes.pop_back();
    return demo::GbkToUtf8(bytes.data(), bytes.size());
}

// Control characters shown as escapes, so a line break in a run stays visible in the table.
std::string Visible(const std::string& text) {
    std::string out;
    for (const char ch : text) {
        // Compared as unsigned, because the bytes of a UTF-8 character beyond ASCII could be
        // negative as plain char and would then pass for control characters.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Pads text with blanks to the given number of terminal columns (CJK characters take two).
std::string Pad(const std::string& text, int columns) {
    int used = 0;
    // Two Chinese characters and one letter use 5 columns, so padding to 30 adds 25 blanks. Longer
    // text is returned whole, not cut.
    for (uint32_t cp : demo::DecodeUtf8(text))
        used += cp < 0x80 ? 1 : 2;
    return used < columns ? text + std::string(static_cast<size_t>(columns - used), ' ') : text;
}

// Cells a run covers: an image's declared width, a text's bytes (one cell each).
int Cells(const RichRun& s) { return s.kind == KindImage ? s.widthChars : s.text.GetLength(); }

int CountRuns(const CRichLine& line) { return line.RunCount(); }

} // namespace

void PrintTable(FILE* out, const ReportInput& in) {
    const CRichLine& line = *in.line;
    std::fprintf(out, "width %d cells, flags %d: %d runs, %d rows, %d x %d pixels\n", in.width, in.flags,
                 CountRuns(line), line.GetRowCount(), line.GetPixelWidth(), line.GetPixelHeight());
    std::fprintf(out, "%3s  %-5s %4s %4s  %-22s %-8s %5s  %-30s %s\n", "#", "kind", "row", "col", "box (l, t, r, b)",
                 "colour", "cells", "text", "link target");
    int n = 0;
    for (const RichRun& s : line.Runs()) {
        // Four 32-bit numbers of up to 11 characters, 8 of punctuation and the closing zero come
        // to 53 bytes, so 64 are enough.
        char box[64];
        std::snprintf(box, sizeof box, "(%d, %d, %d, %d)", s.box.left, s.box.top, s.box.right, s.box.bottom);
        char colour[16];
        // The mask drops the top byte: 0xFF2A3444 prints as #2A3444.
        std::snprintf(colour, sizeof colour, "#%06X", static_cast<unsigned>(s.colour) & 0xFFFFFFu);
        std::string text;
        if (s.kind == KindImage)
            text = "[image " + std::to_string(s.image) + "]";
        else
            text = "\"" + Visible(Utf8(s.text)) + "\"";
        std::fprintf(out, "%3d  %-5s %4d %4d  %-22s %-8s %5d  %s %s\n", n, KindName(s.kind), s.row, s.column, box,
                     colour, Cells(s), Pad(text, 30).c_str(), s.kind == KindLink ? Utf8(s.linkTarget).c_str() : "");
        ++n;
    }
}

void PrintJson(FILE* out, const ReportInput& in) {
    const CRichLine& line = *in.line;
    std::fprintf(out,
                 "{\"width\": %d, \"flags\": %d, \"rows\": %d, \"pixelWidth\": %d, \"pixelHeight\": %d, \"runs\": [",
                 in.width, in.flags, line.GetRowCount(), line.GetPixelWidth(), line.GetPixelHeight());
    bool first = true;
    for (const RichRun& s : line.Runs()) {
        // The separator goes before a run instead of after it, so the last one leaves no trailing
        // comma, which JSON forbids.
        std::fprintf(out,
                     "%s\n  {\"kind\": \"%s\", \"row\": %d, \"column\": %d, \"box\": [%d, %d, %d, %d], "
                     "\"colour\": \"#%06X\", \"cells\": %d, \"text\": %s",
                     first ? "" : ",", KindName(s.kind), s.row, s.column, s.box.left, s.box.top, s.box.right,
                     s.box.bottom, static_cast<unsigned>(s.colour) & 0xFFFFFFu, Cells(s),
                     JsonString(Utf8(s.text)).c_str());
        if (s.kind == KindImage) std::fprintf(out, ", \"image\": %d", s.image);
        if (s.kind == KindLink) std::fprintf(out, ", \"link\": %s", JsonString(Utf8(s.linkTarget)).c_str());
        std::fprintf(out, "}");
        first = false;
    }
    // With no runs the list closes on the same line, as an empty [].
    std::fprintf(out, "%s]}\n", first ? "" : "\n");
}

} // namespace markup
