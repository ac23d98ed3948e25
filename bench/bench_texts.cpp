// Representative lines. Chinese text is written as its GBK bytes.
#include "bench_texts.h"

#include <iconv.h>

#include <cstdio>
#include <cstring>

namespace {

// "Tournament at eight tonight, every player is welcome to sign up, good luck to all!" (64 bytes)
const char ChinesePhrase[] = "\xbd\xf1\xcd\xed\xb0\xcb\xb5\xe3\xbe\xd9\xd0\xd0\xc2\xe9\xbd\xab\xb4\xf3\xc8\xfc"
                             "\xa3\xac\xbb\xb6\xd3\xad\xb8\xf7\xce\xbb\xcd\xe6\xbc\xd2\xb1\xa8\xc3\xfb\xb2\xce"
                             "\xbc\xd3\xa3\xac\xd7\xa3\xb4\xf3\xbc\xd2\xca\xd6\xc6\xf8\xba\xc3\xd4\xcb\xc1\xac"
                             "\xc1\xac\xa3\xa1";
// "This week's points tournament starts tonight, to sign up click" (28 bytes)
const char SignUpPhrase[] = "\xb1\xbe\xd6\xdc\xbb\xfd\xb7\xd6\xc8\xfc\xbd\xf1\xcd\xed\xbf\xaa\xca\xbc\xa3\xac"
                            "\xb1\xa8\xc3\xfb\xc7\xeb\xb5\xe3";
// "rules at" (6 bytes)
const char RulesPhrase[] = "\xb9\xe6\xd4\xf2\xbc\xfb";
// "masters meet" (8 bytes)
const char MastersPhrase[] = "\xb8\xdf\xca\xd6\xb9\xfd\xd5\xd0";
// Full-width colon (2 bytes)
const char FullColon[] = "\xa3\xba";

bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

std::string Repeat(const std::string& unit, size_t atLeast) {
    std::string s;
    while (s.size() < atLeast)
        s += unit;
    return s;
}

std::string LatinChatLine() {
    // A VIP user's chat line as the panel composes it: badge, white, name, full-width colon, blank, text.
    return std::string("/img0004/<c=ffffff>") + PlayerName(7) + FullColon + " gg, one more round after dinner?";
}

std::string ChineseLine() {
    // 126 double-byte characters and one ASCII byte: 253 bytes, the most a stored line keeps.
    std::string s = Repeat(ChinesePhrase, 252).substr(0, 252);
    return s + "!";
}

std::string SystemLine() {
    // A system message as the history stores it: system badge, cyan, two links (one tagged, one bare)
    // and a colour change.
    return std::string("/img0310/<c=00ffff> : /<c=ffff00>") + SignUpPhrase +
           " /<e0001www.mjroom.example/signup>signup</e>/<c=00ffff>, " + RulesPhrase +
           " http://www.mjroom.example/rules";
}

std::string DenseLine() {
    // As many constructs per byte as the markup allows: image, colour, link opening and closing, bare
    // address, line break (followed by text, so that it starts a row); cut to 253 bytes.
    const std::string unit = "/img0104/<c=ff8800>ab/<e0001x.cn>go</e>www.a.cn\nyz";
    return Repeat(unit, 253).substr(0, 253);
}

std::string ToUtf8(const std::string& gbk) {
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string();
    std::string out(gbk.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(gbk.data());
    size_t inLeft = gbk.size();
    char* o = &out[0];
    size_t outLeft = out.size();
    const size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) return std::string();
    out.resize(out.size() - outLeft);
    return out;
}

bool EqualsNoCase(const std::string& s, size_t at, const char* word) {
    const size_t n = std::strlen(word);
    if (at + n > s.size()) return false;
    for (size_t k = 0; k < n; ++k) {
        char c = s[at + k];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[k]) return false;
    }
    return true;
}

} // namespace

std::string PlayerName(int index) {
    char name[21];
    std::snprintf(name, sizeof name, "Player%02d", index % 100);
    return name;
}

std::string CutWhole(const std::string& text, size_t n) {
    size_t i = 0;
    while (i < text.size()) {
        const size_t step = IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
        if (i + step > n) break;
        i += step;
    }
    return text.substr(0, i);
}

std::string GrowthText(int length) {
    const std::string unit = std::string("/<c=ffcc00>") + MastersPhrase + "good game /img0104";
    return CutWhole(Repeat(unit, static_cast<size_t>(length) + unit.size()), static_cast<size_t>(length));
}

std::string ToPeerMarkup(const std::string& m) {
    std::string out;
    bool span = false;
    bool link = false;
    auto closeAll = [&] {
        if (link) out += "</u>";
        if (span) out += "</span>";
        link = span = false;
    };
    size_t i = 0;
    while (i < m.size()) {
        const char c = m[i];
        if (c == '/' && EqualsNoCase(m, i + 1, "img") && i + 7 < m.size()) {
            closeAll(); // an image ends the colour and the link in our markup
            i += 8;
        } else if (c == '/' && i + 10 < m.size() && m.compare(i + 1, 3, "<c=") == 0 && m[i + 10] == '>') {
            const bool wasLink = link;
            closeAll();
            out += "<span foreground=\"#" + m.substr(i + 4, 6) + "\">";
            span = true;
            if (wasLink) {
                out += "<u>";
                link = true;
            }
            i += 11;
        } else if (c == '/' && i + 7 < m.size() && m[i + 1] == '<' && m[i + 2] == 'e' && m[i + 3] == '0' &&
                   m[i + 6] == '1') {
            const size_t close = m.find('>', i + 7);
            if (!link) out += "<u>";
            link = true;
            i = close == std::string::npos ? m.size() : close + 1;
        } else if (c == '<' && m.compare(i, 4, "</e>") == 0) {
            closeAll();
            i += 4;
        } else if (c == '&') {
            out += "&amp;";
            ++i;
        } else if (c == '<') {
            out += "&lt;";
            ++i;
        } else if (c == '>') {
            out += "&gt;";
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    closeAll();
    return ToUtf8(out);
}

const std::vector<LineSample>& LineSamples() {
    static const std::vector<LineSample> samples = [] {
        std::vector<LineSample> s;
        s.push_back({"latin", "short Latin chat line", LatinChatLine(), 5, std::string()});
        s.push_back({"chinese", "253-byte Chinese line", ChineseLine(), 5, std::string()});
        s.push_back({"system", "system message, two links, colours", SystemLine(), 7, std::string()});
        s.push_back({"dense", "253-byte worst case, dense in tags", DenseLine(), 7, std::string()});
        for (LineSample& sample : s)
            sample.peerMarkup = ToPeerMarkup(sample.markup);
        return s;
    }();
    return samples;
}

const std::vector<std::string>& UserChatTexts() {
    static const std::vector<std::string> texts = {
        "gg, one more round after dinner?",
        std::string(ChinesePhrase),
        "see /<e0001www.mjroom.example/replay>this hand</e> at www.mjroom.example/r/42",
        std::string(MastersPhrase) + " /<c=ff0000>wow/<c=ffffff> " + RulesPhrase,
    };
    return texts;
}

std::string SystemMessageText() {
    return std::string("/<c=ffff00>") + SignUpPhrase + " /<e0001www.mjroom.example/signup>signup</e>/<c=00ffff>, " +
           RulesPhrase + " http://www.mjroom.example/rules";
}

std::string AnnouncementText() { return std::string("/<c=00ff00>[GM]: ") + ChinesePhrase; }
