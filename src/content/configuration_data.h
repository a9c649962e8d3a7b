#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace gf {

class Resources;

// The designer-set tuning record, shared read-only by every component that needs a value. Durations
// are seconds, colours RGBA 0..1, sizes scale factors; pictures and sound clips are resource paths.
struct ConfigurationData {
    struct Highlight {
        std::vector<Color> colors{
            {0.847f, 0.333f, 0.247f, 0.85f},  // coral
            {0.110f, 0.498f, 0.753f, 0.85f},  // sky
            {0.627f, 0.455f, 0.000f, 0.85f},  // amber
            {0.380f, 0.400f, 0.839f, 0.85f},  // indigo
            {0.306f, 0.541f, 0.110f, 0.85f},  // lime
            {0.839f, 0.247f, 0.455f, 0.85f},  // rose
            {0.761f, 0.373f, 0.102f, 0.85f},  // orange
            {0.071f, 0.541f, 0.549f, 0.85f},  // teal
            {0.227f, 0.561f, 0.227f, 0.85f},  // leaf
            {0.663f, 0.318f, 0.816f, 0.85f},  // violet
        };
        float wordFoundPuffInDelay = 0.0f;
        float wordFoundPuffInDuration = 0.15f;
        float wordFoundPuffOutDelay = 0.0f;
        float wordFoundPuffOutDuration = 0.15f;
    };
    struct Cell {
        Color selectedColor = Color::White();
        Color deselectedColor{0.176f, 0.188f, 0.278f, 1.0f};
    };
    struct Board {
        float wordFoundDuration = 0.5f;
    };
    struct SelectedCharacters {
        float wrongShakeDuration = 0.4f;
        Vec3 wrongShakeStrength{20.0f, 0.0f, 0.0f};
        std::int32_t wrongShakeVibrato = 10;
        float fadeDuration = 0.25f;
        float wordFoundFadeDelay = 0.3f;
    };
    struct Wordlist {
        float wordFoundAlpha = 0.5f;
        float wordFoundScaleSize = 1.3f;
        float wordFoundScaleDuration = 0.3f;
        float wordFoundFadeDuration = 0.25f;
    };
    struct Intro {
        float duration = 0.6f;
    };
    struct Outro {
        float duration = 0.5f;
    };
    struct Shine {
        std::vector<std::string> shineSprites;
    };
    struct Sound {
        std::string boardPuff;
        std::string boardComplete;
        // Played with the burst the moment the last word of a level is found.
        std::string levelCelebration;
        std::string boardIntro;
        std::string boardOutro;
        std::string characterSelect;
        std::string wordError;
        std::string wordSuccess;
        std::string buttonPress;
        std::string revealBooster;
        std::string windBooster;
        std::string lightningBooster;
        std::string coins;
        std::string xp;
        std::string gemShake;
        std::string gemFlashAppear;
        std::string gemEFlashDisappear;
    };
    struct Booster {
        std::int32_t revealLevel = 3;
        std::int32_t windLevel = 6;
        std::int32_t lightningLevel = 10;
    };
    struct Ads {
        std::string rewardedAdUnitId;
        std::string rewardedPostGameAdUnitId;
    };

    static constexpr std::string_view kResourcePath = "Configuration/configuration_data";

    Highlight highlight;
    Cell cell;
    Board board;
    SelectedCharacters selectedCharacters;
    Wordlist wordlist;
    Intro intro;
    Outro outro;
    Shine shine;
    Sound sound;
    Booster booster;
    Ads adsAndroid;

    // Reads the record's JSON text (groups and fields named as above; a colour is an HTML colour text,
    // an object {r, g, b, a} or an array [r, g, b, a]; three floats are {x, y, z} or [x, y, z]).
    // Never fails: a missing member keeps its default; a malformed file, a mistyped member, an empty
    // palette or a duration the animations cannot run with is logged naming `resource` and the
    // member, and the default stands in.
    static std::shared_ptr<const ConfigurationData> Parse(std::string_view text, std::string_view resource);
    // Loads the packaged record; a missing resource is logged and gives the defaults.
    static std::shared_ptr<const ConfigurationData> Load(const Resources& resources,
                                                         std::string_view path = kResourcePath);
};

}  // namespace gf
