#include "content/inventory_player_profile.h"

#include "content/stored_record.h"
#include "engine/store/key_value_store.h"

namespace gf {

void InventoryPlayerProfile::Load() {
    StoredRecord::Load(
        _store, kKey,
        [this](StoredRecord::Reader& r) {
            r.Int("coins", coins);
            r.Int("hint", hint);
            r.Int("wind", wind);
            r.Int("lightning", lightning);
        },
        [this] { Save(); });
}

void InventoryPlayerProfile::Save() const {
    StoredRecord::Writer w;
    w.Int("coins", coins);
    w.Int("hint", hint);
    w.Int("wind", wind);
    w.Int("lightning", lightning);
    _store.SetString(kKey, w.Text());
}

std::int32_t InventoryPlayerProfile::GetCount(std::string_view id) const {
    const std::int32_t* field = FieldOf(*this, id);
    return field ? *field : 0;
}

void InventoryPlayerProfile::SetCount(std::string_view id, std::int32_t count) {
    if (std::int32_t* field = FieldOf(*this, id)) *field = count;
}

}  // namespace gf
