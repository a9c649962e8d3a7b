#pragma once

#include <optional>
#include <string>
#include <utility>

namespace gf {

// What a content load gives back: the value, or a text saying which resource is bad and why, for
// the caller to show instead of the game. Nothing is thrown.
template <class T>
struct ContentResult {
    std::optional<T> value;
    std::string error;

    static ContentResult Ok(T v) { return ContentResult{std::move(v), {}}; }
    static ContentResult Fail(std::string why) { return ContentResult{std::nullopt, std::move(why)}; }

    explicit operator bool() const { return value.has_value(); }
    T& operator*() { return *value; }
    const T& operator*() const { return *value; }
    T* operator->() { return &*value; }
    const T* operator->() const { return &*value; }
};

}  // namespace gf
