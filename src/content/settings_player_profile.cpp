#include "content/settings_player_profile.h"

#include "content/stored_record.h"
#include "engine/store/key_value_store.h"

namespace gf {

namespace {

// The stored members, in stored order: Load reads and Save writes this one list.
template <class Record, class Fields>
void VisitFields(Record& record, Fields& fields) {
    fields.Bool("soundEffects", record.soundEffects);
    fields.Bool("music", record.music);
    fields.Bool("notificationsRequests", record.notificationsRequests);
}

}  // namespace

void SettingsPlayerProfile::Load() {
    StoredRecord::Load(
        _store, kKey, [this](StoredRecord::Reader& r) { VisitFields(*this, r); }, [this] { Save(); });
}

void SettingsPlayerProfile::Save() const {
    StoredRecord::Writer w;
    VisitFields(*this, w);
    _store.SetString(kKey, w.Text());
}

}  // namespace gf
