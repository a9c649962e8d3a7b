/*
 * Checks three small helpers: text formatting with numbered placeholders, seeded random ranges,
 * and the choice of a data directory. The directory test works through environment variables,
 * which the whole process shares.
 */
#include <gtest/gtest.h>

#include "engine/core/data_directory.h"
#include "engine/log/format.h"
#include "engine/time/random.h"

namespace gf {
namespace {

TEST(FormatTest, Cases) {
    struct Case {
        std::string got, want;
    };
    // Doubled braces print as one, while a placeholder with no matching argument or no closing
    // brace stays in the text as written.
    const Case cases[] = {
        {Format("{0} {1}", "a", 2), "a 2"},
        {Format("{1}-{0}-{1}", 1, 2), "2-1-2"},
        {Format("{0}h {1}m {2}s", 1, 5, 9), "1h 5m 9s"},
        {Format("LevelCollections/Level_{0}_{1}", "Fruit", 3), "LevelCollections/Level_Fruit_3"},
        {Format("{{0}} is {0}", 7), "{0} is 7"},
        {Format("}} and {{", 1), "} and {"},
        {Format("{0}", 0.5f), "0.5"},
        {Format("{0}", 3.0f), "3"},
        {Format("{0}", true), "True"},
        {Format("{2} missing", 1), "{2} missing"},
        {Format("open {0", 1), "open {0"},
        {Format("no args"), "no args"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(RandomTest, WholeNumberAndFloatRangesIncludeBothEnds) {
    Random r(42);
    bool sawLo = false, sawHi = false;
    // With only four possible values, 2000 draws leave practically no chance of missing either
    // end.
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 3);
        sawLo |= v == 0;
        sawHi |= v == 3;
        float f = r.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLo && sawHi);
    EXPECT_EQ(r.Range(5, 5), 5);
    Random a(7), b(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000)) << "seeded draws repeat";
}

TEST(DataDirectoryTest, ResolutionOrder) {
    // Both variables are set first so that each removal below uncovers the next choice: argument,
    // own variable, XDG folder, then HOME. The last two gain a subfolder; the first two are used
    // as given.
    setenv("GLYPHFIELD_DATA_DIR", "/tmp/gf-env", 1);
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(ResolveDataDirectory(std::string("/tmp/cli")), "/tmp/cli");
    EXPECT_EQ(ResolveDataDirectory(std::nullopt), "/tmp/gf-env");
    unsetenv("GLYPHFIELD_DATA_DIR");
    EXPECT_EQ(ResolveDataDirectory(std::nullopt), "/tmp/xdg/glyphfield");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(ResolveDataDirectory(std::nullopt), "/home/p/.local/share/glyphfield");
}

}  // namespace
}  // namespace gf
