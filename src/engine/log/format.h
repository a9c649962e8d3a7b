#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace gf {

// Text of one Format argument.
std::string FormatArg(const std::string& v);
std::string FormatArg(std::string_view v);
std::string FormatArg(const char* v);
std::string FormatArg(char v);
std::string FormatArg(bool v);   // "True" / "False"
std::string FormatArg(float v);  // shortest text that reads back the same value
std::string FormatArg(double v);
template <class T>
requires std::is_integral_v<T> &&(!std::is_same_v<T, bool>)&&(!std::is_same_v<T, char>)std::string
    FormatArg(T v) {
    return std::to_string(v);
}
template <class T>
requires std::is_enum_v<T> std::string FormatArg(T v) {
    return std::to_string(static_cast<std::underlying_type_t<T>>(v));
}

// Composite formatting with indexed placeholders: Format("{0} of {1}", 3, 7) == "3 of 7".
// "{{" and "}}" stand for literal braces. A placeholder whose index has no argument is kept as written.
std::string FormatList(std::string_view format, const std::vector<std::string>& args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    return FormatList(format, std::vector<std::string>{FormatArg(args)...});
}

}  // namespace gf
