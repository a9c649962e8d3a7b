#include "content/settings_player_profile.h"

#include "content/stored_record.h"
#include "engine/store/key_value_store.h"

namespace gf {

void SettingsPlayerProfile::Load() {
    StoredRecord::Load(
        _store, kKey,
        [this](StoredRecord::Reader& r) {
            r.Bool("soundEffects", soundEffects);
            r.Bool("music", music);
            r.Bool("notificationsRequests", notificationsRequests);
        },
        [this] { Save(); });
}

void SettingsPlayerProfile::Save() const {
    StoredRecord::Writer w;
    w.Bool("soundEffects", soundEffects);
    w.Bool("music", music);
    w.Bool("notificationsRequests", notificationsRequests);
    _store.SetString(kKey, w.Text());
}

}  // namespace gf
