#include "content/inventory_player_profile.h"

#include "content/booster_table.h"
#include "content/stored_record.h"
#include "engine/store/key_value_store.h"

namespace gf {

namespace {

// The stored members, in stored order: Load reads and Save writes this one list.
template <class Record, class Fields>
void VisitFields(Record& record, Fields& fields) {
    fields.Int("coins", record.coins);
    for (const BoosterRow& booster : kBoosterTable) fields.Int(booster.itemId, record.*booster.inventoryCount);
}

constexpr std::string_view kCoinsId = "coins";

// The member counting item `id`; null for an id that is neither coins nor a booster.
template <class Record>
auto* FieldOf(Record& record, std::string_view id) {
    if (id == kCoinsId) return &record.coins;
    const BoosterRow* booster = BoosterOfItem(id);
    return booster ? &(record.*booster->inventoryCount) : nullptr;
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
