/*
 * Builds the tuning record by laying JSON members over a struct that already holds its defaults.
 * Load fetches the text and hands it to Parse, which lets ReadAll walk the root object group by
 * group through a single ConfigurationJsonReader. Problems are logged rather than returned, so
 * callers get a non-null record either way, and it is const once handed out.
 */
#include "content/configuration_data.h"

#include "content/booster_table.h"
#include "content/configuration_json_reader.h"
#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"

namespace gf {

namespace {

using nlohmann::json;

// A duration that animations divide by (time scale 1 / duration) must stay positive.
void ReadPositive(ConfigurationJsonReader& r, const json* group, std::string_view groupName,
                  std::string_view name, float& field) {
    // Starts from the field's default, so a member that Read leaves alone passes the test below
    // and is stored back unchanged. With a default of 0.15, a value of 0 in the file is rejected
    // and the field stays 0.15; NaN fails the comparison too.
    float value = field;
    r.Read(group, groupName, name, value);
    if (value > 0.0f)
        field = value;
    else
        r.Reject(groupName, name, "must be a positive duration");
}

// A group for which Group returns null is skipped, leaving that part of `d` at its defaults. The
// group name is repeated in each call because the reader reports members by it.
void ReadAll(ConfigurationJsonReader& r, const json* root, ConfigurationData& d) {
    if (const json* g = r.Group(root, "highlight")) {
        // Read into a copy, so that an empty list can be refused while the default colours are
        // still intact in the record.
        std::vector<Color> colors = d.highlight.colors;
        r.Read(g, "highlight", "colors", colors);
        if (colors.empty())
            r.Reject("highlight", "colors", "is empty");
        else
            d.highlight.colors = std::move(colors);
        r.Read(g, "highlight", "wordFoundPuffInDelay", d.highlight.wordFoundPuffInDelay);
        ReadPositive(r, g, "highlight", "wordFoundPuffInDuration", d.highlight.wordFoundPuffInDuration);
        r.Read(g, "highlight", "wordFoundPuffOutDelay", d.highlight.wordFoundPuffOutDelay);
        r.Read(g, "highlight", "wordFoundPuffOutDuration", d.highlight.wordFoundPuffOutDuration);
    }
    if (const json* g = r.Group(root, "cell")) {
        r.Read(g, "cell", "selectedColor", d.cell.selectedColor);
        r.Read(g, "cell", "deselectedColor", d.cell.deselectedColor);
    }
    if (const json* g = r.Group(root, "board"))
        r.Read(g, "board", "wordFoundDuration", d.board.wordFoundDuration);
    if (const json* g = r.Group(root, "selectedCharacters")) {
        auto& s = d.selectedCharacters;
        r.Read(g, "selectedCharacters", "wrongShakeDuration", s.wrongShakeDuration);
        r.Read(g, "selectedCharacters", "wrongShakeStrength", s.wrongShakeStrength);
        r.Read(g, "selectedCharacters", "wrongShakeVibrato", s.wrongShakeVibrato);
        r.Read(g, "selectedCharacters", "fadeDuration", s.fadeDuration);
        r.Read(g, "selectedCharacters", "wordFoundFadeDelay", s.wordFoundFadeDelay);
    }
    if (const json* g = r.Group(root, "wordlist")) {
        auto& w = d.wordlist;
        r.Read(g, "wordlist", "wordFoundAlpha", w.wordFoundAlpha);
        r.Read(g, "wordlist", "wordFoundScaleSize", w.wordFoundScaleSize);
        r.Read(g, "wordlist", "wordFoundScaleDuration", w.wordFoundScaleDuration);
        r.Read(g, "wordlist", "wordFoundFadeDuration", w.wordFoundFadeDuration);
    }
    if (const json* g = r.Group(root, "intro")) ReadPositive(r, g, "intro", "duration", d.intro.duration);
    if (const json* g = r.Group(root, "outro")) ReadPositive(r, g, "outro", "duration", d.outro.duration);
    if (const json* g = r.Group(root, "shine")) r.Read(g, "shine", "shineSprites", d.shine.shineSprites);
    if (const json* g = r.Group(root, "sound")) {
        auto& s = d.sound;
        // Pairs each JSON name with a pointer into the record, so the loop below writes straight
        // to the fields. A new clip needs a line here as well as its member in Sound, or the
        // file's value is never read.
        std::pair<const char*, std::string*> clips[] = {
            {"boardPuff", &s.boardPuff},
            {"boardComplete", &s.boardComplete},
            {"levelCelebration", &s.levelCelebration},
            {"boardIntro", &s.boardIntro},
            {"boardOutro", &s.boardOutro},
            {"characterSelect", &s.characterSelect},
            {"wordError", &s.wordError},
            {"wordSuccess", &s.wordSuccess},
            {"buttonPress", &s.buttonPress},
            {"revealBooster", &s.revealBooster},
            {"windBooster", &s.windBooster},
            {"lightningBooster", &s.lightningBooster},
            {"coins", &s.coins},
            {"xp", &s.xp},
            {"gemShake", &s.gemShake},
            {"gemFlashAppear", &s.gemFlashAppear},
            {"gemEFlashDisappear", &s.gemEFlashDisappear},
        };
        for (auto& [name, field] : clips) r.Read(g, "sound", name, *field);
    }
    if (const json* g = r.Group(root, "booster")) {
        // Both the JSON name and the target field come from the row: the "hint" row reads
        // "revealLevel" into d.booster.revealLevel. A booster added to the table is therefore read
        // without a change here.
        for (const BoosterRow& booster : kBoosterTable)
            r.Read(g, "booster", booster.unlockLevelName, d.booster.*booster.unlockLevel);
    }
    if (const json* g = r.Group(root, "adsAndroid")) {
        r.Read(g, "adsAndroid", "rewardedAdUnitId", d.adsAndroid.rewardedAdUnitId);
        r.Read(g, "adsAndroid", "rewardedPostGameAdUnitId", d.adsAndroid.rewardedPostGameAdUnitId);
    }
}

}  // namespace

std::shared_ptr<const ConfigurationData> ConfigurationData::Parse(std::string_view text,
                                                                  std::string_view resource) {
    auto data = std::make_shared<ConfigurationData>();
    ConfigurationJsonReader reader("Configuration record", resource);
    // The last argument turns exceptions off: malformed text gives a discarded value instead of a
    // throw. If Root then returns null, ReadAll is skipped and the defaults remain.
    const json root = json::parse(text, nullptr, false);
    if (const json* object = reader.Root(root)) ReadAll(reader, object, *data);
    // The sprite list has no compiled-in default, so it is checked after reading: one test covers
    // a malformed file, a missing group and an empty array alike.
    if (data->shine.shineSprites.empty())
        LogError(
            Format("Configuration record \"{0}\": member \"shine.shineSprites\" is missing or empty; the "
                   "board shows no shine",
                   resource));
    return data;
}

std::shared_ptr<const ConfigurationData> ConfigurationData::Load(const Resources& resources,
                                                                 std::string_view path) {
    // The path doubles as the resource name in Parse's log lines. A missing resource bypasses
    // Parse, so it logs only the line below and not the one about the shine.
    if (auto text = resources.LoadText(path)) return Parse(*text, path);
    LogError(Format("Configuration record \"{0}\": resource not found; using the defaults", path));
    return std::make_shared<const ConfigurationData>();
}

}  // namespace gf
