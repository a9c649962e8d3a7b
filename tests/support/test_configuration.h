#pragma once

#include <filesystem>
#include <optional>

namespace gf::test {

// The designer record the logic tests run with: the packaged record's pictures, sounds and palette,
// with round durations of our own. The designers can retune the packaged record without moving
// what the tests wait for; the tests state their waits in these numbers.
namespace timing {
inline constexpr float kIntro = 0.5f;
inline constexpr float kOutro = 0.5f;
inline constexpr float kWordFound = 0.5f;  // the found word's letters fly for this long
inline constexpr float kPuff = 0.1f;       // each of a found word's pops in and out
inline constexpr float kShake = 0.25f;     // a wrong word's panel shakes, then fades for kFade
inline constexpr float kFade = 0.25f;
}  // namespace timing

// The level indexes at which the booster buttons unlock.
struct BoosterUnlocks {
    int wind = 0;
    int reveal = 0;
    int lightning = 0;
};

// Writes that record as Configuration/configuration_data.json below `assetsRoot`, with the
// packaged unlock levels unless `unlocks` names others.
void WriteTestConfiguration(const std::filesystem::path& assetsRoot,
                            std::optional<BoosterUnlocks> unlocks = std::nullopt);

}  // namespace gf::test
