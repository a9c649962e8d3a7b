#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/game_seams.h"

namespace gf {

class Button;
class Object;
class Text;

// The play screen's in-app update bar: the download's progress while a flexible update downloads,
// then "Update ready" with a button that asks for the install. Hidden otherwise.
class InAppUpdateBar : public Component, public IInAppUpdateView {
public:
    struct Refs {
        Text* text = nullptr;
        Button* button = nullptr;
    };

    explicit InAppUpdateBar(Refs refs) : _refs(refs) {}

    void UpdateProgress(int progress) override;
    void UpdateEnd(bool downloaded) override;

    // The player pressed the bar's button; the update service installs the download.
    Event<> UpdateClicked;

    const Refs& GetRefs() const { return _refs; }

protected:
    void Awake() override;

private:
    Refs _refs;
    Connection _click;
};

// The bar under `parent`, hidden: a pill with the text and, at its right, the install button.
InAppUpdateBar* BuildInAppUpdateBar(Object& parent);

}  // namespace gf
