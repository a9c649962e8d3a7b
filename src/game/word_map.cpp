/*
 * Holds the level's words in two structures: the vector owns them in insertion order, and the hash
 * map points at the same objects for lookup by text. Add and Clear change both together.
 */
#include "game/word_map.h"

namespace gf {

Word& WordMap::Add(Word word) {
    if (Word* existing = Find(word.Value.value)) return *existing;
    // Allocated singly, so the returned reference and the map's pointers stay valid as the vector
    // grows, until Clear.
    auto owned = std::make_unique<Word>(std::move(word));
    Word* raw = owned.get();
    _byText.emplace(raw->Value.value, raw);
    _order.push_back(std::move(owned));
    return *raw;
}

Word* WordMap::Find(std::string_view text) {
    auto it = _byText.find(std::string(text));
    return it == _byText.end() ? nullptr : it->second;
}

const Word* WordMap::Find(std::string_view text) const {
    auto it = _byText.find(std::string(text));
    return it == _byText.end() ? nullptr : it->second;
}

void WordMap::Clear() {
    _byText.clear();
    _order.clear();
}

std::vector<Word*> WordMap::Words() const {
    std::vector<Word*> out;
    out.reserve(_order.size());
    for (auto& w : _order) out.push_back(w.get());
    return out;
}

std::vector<const Word*> WordMap::ConstWords() const {
    std::vector<const Word*> out;
    out.reserve(_order.size());
    for (auto& w : _order) out.push_back(w.get());
    return out;
}

}  // namespace gf
