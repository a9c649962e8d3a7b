/*
 * Turns values into text and puts them into a format string. Each FormatArg overload makes the
 * text of one value, and FormatList copies the format from left to right in a single pass.
 * Inserted text is not scanned again, so braces inside an argument come out unchanged.
 */
#include "engine/log/format.h"

#include <charconv>
#include <cmath>

namespace gf {

std::string FormatArg(const std::string& v) {
    return v;
}
std::string FormatArg(std::string_view v) {
    return std::string(v);
}
std::string FormatArg(const char* v) {
    // A std::string must not be built from a null pointer, so null becomes empty text.
    return v ? v : "";
}
std::string FormatArg(char v) {
    return std::string(1, v);
}
std::string FormatArg(bool v) {
    return v ? "True" : "False";
}

namespace {
template <class F>
std::string Shortest(F v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // Without a precision, to_chars picks the digits by the type of `v`: 0.1f gives 0.1, where a
    // widened double would show its extra digits. It writes no terminator, hence `res.ptr` as the
    // end.
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}
}  // namespace

std::string FormatArg(float v) {
    return Shortest(v);
}
std::string FormatArg(double v) {
    return Shortest(v);
}

std::string FormatList(std::string_view f, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(f.size() + 16);
    for (std::size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (c == '{') {
            if (i + 1 < f.size() && f[i + 1] == '{') {
                out += '{';
                ++i;
                continue;
            }
            std::size_t close = f.find('}', i);
            // An unclosed brace ends the scan, and the rest is copied as it is.
            if (close == std::string_view::npos) {
                out.append(f.substr(i));
                break;
            }
            std::string_view inner = f.substr(i + 1, close - i - 1);
            std::size_t index = 0;
            auto res = std::from_chars(inner.data(), inner.data() + inner.size(), index);
            // The number must fill the braces: {1} counts, while {}, {1x} and {0:F2} are kept as
            // written.
            bool whole = res.ec == std::errc() && res.ptr == inner.data() + inner.size() && !inner.empty();
            if (whole && index < args.size())
                out += args[index];
            else
                out.append(f.substr(i, close - i + 1));
            i = close;
        } else if (c == '}') {
            out += '}';
            if (i + 1 < f.size() && f[i + 1] == '}') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace gf
