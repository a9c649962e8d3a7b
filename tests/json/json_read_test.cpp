/*
 * Checks the readers that turn a JSON value into a number, a whole number or a list of strings,
 * and that give an empty optional for a value of the wrong type or range.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "json/json_read.h"

namespace gf {
namespace {

using Json = nlohmann::json;

// Both bounds are allowed, and 3.0 counts as whole while 2.5 is only a number.
// 18446744073709551615 is the largest unsigned 64-bit value and must not wrap into the range when
// converted.
TEST(JsonReadTest, NumbersInARange) {
    struct Case {
        const char* text;
        std::optional<double> number;  // AsNumberIn(v, 0, 10)
        std::optional<int> whole;      // AsWholeNumberIn(v, 0, 10)
    };
    const std::vector<Case> cases = {
        {"0", 0.0, 0},
        {"10", 10.0, 10},
        {"3.0", 3.0, 3},
        {"2.5", 2.5, std::nullopt},
        {"-1", std::nullopt, std::nullopt},
        {"10.5", std::nullopt, std::nullopt},
        {"18446744073709551615", std::nullopt, std::nullopt},
        {"\"3\"", std::nullopt, std::nullopt},
        {"true", std::nullopt, std::nullopt},
        {"null", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const Json value = Json::parse(c.text);
        EXPECT_EQ(json_read::AsNumberIn(value, 0, 10), c.number) << c.text;
        EXPECT_EQ(json_read::AsWholeNumberIn(value, 0, 10), c.whole) << c.text;
    }
    // Not from a file's text, but a value built in code may hold one.
    const Json infinite = std::numeric_limits<double>::infinity();
    // The upper bound is infinite too, so the range alone would let this value through; it is
    // refused for not being finite.
    EXPECT_EQ(json_read::AsNumberIn(infinite, 0, std::numeric_limits<double>::infinity()), std::nullopt);
}

TEST(JsonReadTest, StringLists) {
    using List = std::vector<std::string>;
    EXPECT_EQ(json_read::AsStringList(Json::parse(R"(["a", "b"])")), (List{"a", "b"}));
    EXPECT_EQ(json_read::AsStringList(Json::parse("[]")), List{});
    // One element of another type refuses the whole list, unlike an empty array, which is a valid
    // list with nothing in it.
    EXPECT_EQ(json_read::AsStringList(Json::parse(R"(["a", 1])")), std::nullopt);
    EXPECT_EQ(json_read::AsStringList(Json::parse(R"("a")")), std::nullopt);
    EXPECT_EQ(json_read::AsStringList(Json::parse(R"({"a": "b"})")), std::nullopt);
}

}  // namespace
}  // namespace gf
