#pragma once

#include <string_view>

namespace gf {

class KeyValueStore;

// The player's choices: sound effects, music, and whether the game may ask for notifications.
class SettingsPlayerProfile {
public:
    explicit SettingsPlayerProfile(KeyValueStore& store) : _store(store) {}

    bool soundEffects = true;
    bool music = true;
    bool notificationsRequests = true;

    void Load();
    void Save() const;

private:
    static constexpr std::string_view kKey = "Pelmora.Glyphfield.SettingsPlayerProfileModel";
    KeyValueStore& _store;
};

}  // namespace gf
