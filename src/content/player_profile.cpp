#include "content/player_profile.h"

#include "content/stored_record.h"
#include "engine/store/key_value_store.h"

namespace gf {

void PlayerProfile::Load() {
    StoredRecord::Load(
        _store, kKey, [this](StoredRecord::Reader& r) { r.Int("levelIndex", levelIndex); },
        [this] { Save(); });
}

void PlayerProfile::Save() const {
    StoredRecord::Writer w;
    w.Int("levelIndex", levelIndex);
    _store.SetString(kKey, w.Text());
}

}  // namespace gf
