#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/word.h"

namespace gf {

// The words kept for the level being played, by text, in insertion order (the level file's order).
class WordMap {
public:
    // Adds a word under its text; a text already present keeps the first word.
    Word& Add(Word word);
    Word* Find(std::string_view text);
    const Word* Find(std::string_view text) const;
    bool Contains(std::string_view text) const { return Find(text) != nullptr; }
    void Clear();

    std::size_t Count() const { return _order.size(); }
    bool Empty() const { return _order.empty(); }
    // Words in insertion order.
    std::vector<Word*> Words() const;
    std::vector<const Word*> ConstWords() const;

    auto begin() const { return _order.begin(); }
    auto end() const { return _order.end(); }

private:
    std::vector<std::unique_ptr<Word>> _order;
    std::unordered_map<std::string, Word*> _byText;
};

}  // namespace gf
