/*
 * Sets up a word list for panel tests without a running game: a 1080 x 1920 canvas holding a title
 * pill and, below it in creation order, the list with its text. The title is built first because
 * the list is given a pointer to it. Tests fill the word map through AddWords and look words up
 * again with W; the fixture itself does not hand the map to the list, so a test does that.
 */
#pragma once

#include <string>
#include <vector>

#include "board/highlight.h"
#include "content/configuration_data.h"
#include "content/word.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/word_map.h"
#include "game/wordlist.h"
#include "game/wordlist_title.h"
#include "support/engine_fixture.h"
#include "ui/rounded_image.h"

namespace gf::test {

// A word list with its title pill and a plain bar template, under a canvas-sized root.
class WordlistTest : public EngineTest {
protected:
    WordlistTest() {
        canvas->Rect().SetSizeDelta({1080, 1920});
        Object* titleObject = canvas->CreateChild("Title");
        auto* pill = titleObject->AddComponent<Image>();
        Object* titleTextObject = titleObject->CreateChild("Text");
        titleTextObject->Rect().Stretch();
        titleText = titleTextObject->AddComponent<Text>();
        titleText->SetFont("Roboto-Bold");
        titleText->SetFontSize(60);
        titleText->SetWordWrapping(false);
        title = titleObject->AddComponent<WordlistTitle>(WordlistTitle::Refs{pill, titleText, 40, 12});

        listObject = canvas->CreateChild("Wordlist");
        listObject->Rect().SetSizeDelta({900, 300});
        listObject->Rect().SetAnchoredPosition({0, 500});
        Object* textObject = listObject->CreateChild("Text");
        textObject->Rect().Stretch();
        text = textObject->AddComponent<Text>();
        text->SetFontSize(56);
        text->SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
        text->SetColor({0, 0, 0, 1});

        Wordlist::Refs refs;
        refs.configurationData = &config;
        refs.title = title;
        refs.text = text;
        // Works as a template: each call makes a new bar under the given parent and returns its
        // Highlight, so the list can ask for as many as it needs.
        refs.highlight = [](Object& parent) -> Highlight* {
            Object* bar = parent.CreateChild("Highlight");
            auto* image = bar->AddComponent<RoundedImage>();
            return bar->AddComponent<Highlight>(Highlight::Refs{image, {}});
        };
        wordlist = listObject->AddComponent<Wordlist>(refs);
    }

    // Adds words to `words` as the game does: FirstCharacterIndex is the running sum of length + 1.
    void AddWords(const std::vector<std::string>& texts) {
        // Counts the words already in the map first, so a second call carries on where the last
        // one stopped. CAT and DOG get 0 and 4, and a word added later starts at 8.
        int next = 0;
        for (const Word* w : words.ConstWords()) next += Wordlist::CharacterLength(*w) + 1;
        for (const std::string& t : texts) {
            Word word;
            word.Value.value = t;
            word.FirstCharacterIndex = next;
            next += static_cast<int>(t.size()) + 1;
            words.Add(std::move(word));
        }
    }
    // The word must have been added before, as the result of the lookup is dereferenced directly.
    const Word& W(const std::string& t) { return *words.Find(t); }

    ConfigurationData config;
    // Created by the member initialiser, which runs before the constructor's body, so the canvas
    // already exists when the title and the list are attached to it.
    Object* canvas = Create("Canvas");
    Object* listObject = nullptr;
    Text* titleText = nullptr;
    Text* text = nullptr;
    WordlistTitle* title = nullptr;
    Wordlist* wordlist = nullptr;
    WordMap words;
};

}  // namespace gf::test
