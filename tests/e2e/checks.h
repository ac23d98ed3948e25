// Minimal checks for the end-to-end host: each failure is printed with its place and both values, and
// the program's exit status says whether any check failed.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>

namespace checks {

inline int& Failures() {
    static int failures = 0;
    return failures;
}
inline int& Count() {
    static int count = 0;
    return count;
}

// Non-ASCII bytes (GBK) are shown as \xNN escapes.
inline std::string Show(const std::string& s) {
    std::string out = "\"";
    for (const char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof(buf), "\\x%02X", c);
            out += buf;
        }
    }
    return out + "\"";
}
inline std::string Show(const char* s) { return s ? Show(std::string(s)) : "(null)"; }
template <class T> std::string Show(const T& v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

inline bool Report(bool ok, const std::string& what, const char* file, int line) {
    ++Count();
    if (!ok) {
        ++Failures();
        std::printf("%s:%d: check failed: %s\n", file, line, what.c_str());
    }
    return ok;
}

template <class A, class B>
bool Equal(const A& a, const B& b, const char* as, const char* bs, const char* file, int line) {
    const bool ok = a == b;
    return Report(ok, ok ? "" : std::string(as) + " == " + bs + " (" + Show(a) + " vs " + Show(b) + ")", file, line);
}

} // namespace checks

#define CHECK(cond) checks::Report(static_cast<bool>(cond), #cond, __FILE__, __LINE__)
#define CHECK_EQ(a, b) checks::Equal((a), (b), #a, #b, __FILE__, __LINE__)
