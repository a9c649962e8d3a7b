/*
 * Keeps the four item counts in the key-value store as one JSON text. Load fills the fields from
 * it and Save writes all of them back, while GetCount and SetCount work on memory alone, so a
 * change lasts only once Save has run.
 */
#include "content/inventory_player_profile.h"

#include "content/stored_record.h"
#include "engine/store/key_value_store.h"

namespace gf {

namespace {

// The stored members, in stored order: Load reads and Save writes this one list.
template <class Record, class Fields>
void VisitFields(Record& record, Fields& fields) {
    fields.Int("coins", record.coins);
    fields.Int("hint", record.hint);
    fields.Int("wind", record.wind);
    fields.Int("lightning", record.lightning);
}

}  // namespace

void InventoryPlayerProfile::Load() {
    StoredRecord::Load(
        _store, kKey, [this](StoredRecord::Reader& r) { VisitFields(*this, r); }, [this] { Save(); });
}

void InventoryPlayerProfile::Save() const {
    StoredRecord::Writer w;
    VisitFields(*this, w);
    _store.SetString(kKey, w.Text());
}

std::int32_t InventoryPlayerProfile::GetCount(std::string_view id) const {
    const std::int32_t* field = FieldOf(*this, id);
    return field ? *field : 0;
}

void InventoryPlayerProfile::SetCount(std::string_view id, std::int32_t count) {
    // FieldOf gives null for an id it does not know, so a misspelt id drops the count silently.
    if (std::int32_t* field = FieldOf(*this, id)) *field = count;
}

}  // namespace gf
