/*
 * Derives the tests' configuration from the packaged one: it parses the record, overwrites the
 * durations the tests wait for, and writes the result below another root. The folder's other
 * entries are copied afterwards, leaving out the record so that the packaged version does not
 * replace the retuned one.
 */
#include "support/test_configuration.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "support/engine_fixture.h"

namespace gf::test {

void WriteTestConfiguration(const std::filesystem::path& assetsRoot, std::optional<BoosterUnlocks> unlocks) {
    std::ifstream packaged(AssetsDir() / "Configuration" / "configuration_data.json");
    // Throws when the packaged file is missing or malformed, before anything is written.
    nlohmann::json record = nlohmann::json::parse(packaged);
    // A reference into the record, so the assignments below change the record itself.
    auto& highlight = record["highlight"];
    highlight["wordFoundPuffInDelay"] = 0.0;
    highlight["wordFoundPuffInDuration"] = timing::kPuff;
    highlight["wordFoundPuffOutDelay"] = 0.0;
    highlight["wordFoundPuffOutDuration"] = timing::kPuff;
    record["board"]["wordFoundDuration"] = timing::kWordFound;
    auto& selected = record["selectedCharacters"];
    selected["wrongShakeDuration"] = timing::kShake;
    selected["fadeDuration"] = timing::kFade;
    selected["wordFoundFadeDelay"] = timing::kFade;
    auto& wordlist = record["wordlist"];
    wordlist["wordFoundScaleDuration"] = timing::kFade;
    wordlist["wordFoundFadeDuration"] = timing::kFade;
    record["intro"]["duration"] = timing::kIntro;
    record["outro"]["duration"] = timing::kOutro;
    // Replaces the whole booster object, so other keys in it would be lost; without `unlocks` it
    // stays as packaged.
    if (unlocks)
        record["booster"] = {{"windLevel", unlocks->wind},
                             {"revealLevel", unlocks->reveal},
                             {"lightningLevel", unlocks->lightning}};

    // An output stream does not create folders, so this comes first; an existing folder is fine.
    std::filesystem::create_directories(assetsRoot / "Configuration");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // copying starts.
    std::ofstream(assetsRoot / "Configuration" / "configuration_data.json") << record.dump(2);
    // The rank gems are pictures, not timing: they come as packaged.
    for (const auto& entry : std::filesystem::directory_iterator(AssetsDir() / "Configuration"))
        if (entry.path().filename() != "configuration_data.json")
            std::filesystem::copy(
                entry.path(), assetsRoot / "Configuration" / entry.path().filename(),
                std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

}  // namespace gf::test
