#include "content/player_profile.h"

#include "content/content_limits.h"
#include "content/stored_record.h"
#include "engine/store/key_value_store.h"

namespace gf {

namespace {

// The stored members, in stored order: Load reads and Save writes this one list.
template <class Record, class Fields>
void VisitFields(Record& record, Fields& fields) {
    // An index below 0 would show "every puzzle solved" for ever; one no player can reach would
    // overflow as the next level is counted.
    fields.Int("levelIndex", record.levelIndex, 0, content_limits::kMaxLevelIndex);
}

}  // namespace

void PlayerProfile::Load() {
    StoredRecord::Load(
        _store, kKey, [this](StoredRecord::Reader& r) { VisitFields(*this, r); }, [this] { Save(); });
}

void PlayerProfile::Save() const {
    StoredRecord::Writer w;
    VisitFields(*this, w);
    _store.SetString(kKey, w.Text());
}

}  // namespace gf
