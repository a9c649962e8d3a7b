/*
 * Finds rows of kBoosterTable by one of their text columns and turns a row back into its index.
 */
#include "content/booster_table.h"

namespace gf {

namespace {
template <class Key>
const BoosterRow* Find(std::string_view BoosterRow::*column, Key key) {
    for (const BoosterRow& row : kBoosterTable)
        if (row.*column == key) return &row;
    return nullptr;
}
}  // namespace

const BoosterRow* BoosterOfItem(std::string_view itemId) {
    return Find(&BoosterRow::itemId, itemId);
}

const BoosterRow* BoosterOfTutorialKey(std::string_view tutorialKey) {
    return Find(&BoosterRow::tutorialKey, tutorialKey);
}

std::size_t BoosterIndex(const BoosterRow& row) {
    // Pointer subtraction: `row` must be an element of kBoosterTable itself, as a copy gives no
    // valid index.
    return static_cast<std::size_t>(&row - kBoosterTable);
}

}  // namespace gf
