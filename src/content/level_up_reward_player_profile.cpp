#include "content/level_up_reward_player_profile.h"

#include "content/content_limits.h"
#include "content/stored_record.h"
#include "engine/store/key_value_store.h"

namespace gf {

namespace {

template <class Record, class Fields>
void VisitFields(Record& record, Fields& fields) {
    // A mark past any reachable index would count the rewards owed from beyond the end of the
    // 32-bit range, that is from the first level again.
    fields.Int("paidLevelIndex", record.paidLevelIndex, LevelUpRewardPlayerProfile::kUnknown,
               content_limits::kMaxLevelIndex);
}

}  // namespace

void LevelUpRewardPlayerProfile::Load() {
    StoredRecord::Load(
        _store, kKey, [this](StoredRecord::Reader& r) { VisitFields(*this, r); }, [this] { Save(); });
}

void LevelUpRewardPlayerProfile::Save() const {
    StoredRecord::Writer w;
    VisitFields(*this, w);
    _store.SetString(kKey, w.Text());
}

}  // namespace gf
