/*
 * Fits the pill to its letters and builds the tweens that end it. SetText measures the letters and
 * derives the panel's width, height and corner radius from them, and switches the background off
 * while there is nothing to show. GetCorrectAnimation scatters image children over the glyph
 * boxes, placed and sized by GetRandomPoint and GetRandomSize, but returns a sequence holding just
 * the delayed fade. The template closure at the end assembles the object tree and hands the
 * component its references. The animation getters read configurationData, so it must be set and
 * stay alive as long as the panel.
 */
#include "game/selected_values.h"

#include <memory>
#include <vector>

#include "content/bar_palette.h"
#include "content/configuration_data.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/time/random.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "ui/rounded_image.h"
#include "ui/theme.h"

namespace gf {

namespace {

// GetText returns a reference, so the fallback for a panel without a text component has to outlive
// the call.
const std::string kEmpty;

// One sparkle of the found-word burst (times in seconds from the burst's start).
constexpr float kSparkleGrow = 0.5f;
constexpr float kSparklePunch = 0.5f;
constexpr float kSparkleVanish = 0.5f;

}  // namespace

// The letter and shadow colours are both worked out from the panel's colour, so a new bar colour
// has to come through here for the three to keep matching.
void SelectedValues::SetColor(Color color) {
    if (_refs.panelImage) _refs.panelImage->SetColor(color);
    if (_refs.text) _refs.text->SetColor(bar_palette::LetterColorOn(color, kTheme.colors.onColour, kTheme.colors.text));
    if (_refs.shadow) _refs.shadow->SetEffectColor(color * 0.5f);
}

const std::string& SelectedValues::GetText() const {
    return _refs.text ? _refs.text->GetText() : kEmpty;
}

void SelectedValues::SetText(const std::string& text) {
    if (!_refs.text || _refs.text->GetText() == text) return;
    // The padding alone would still give an empty panel a size, so the background is switched off
    // instead of shrunk.
    if (_refs.panelImage) _refs.panelImage->SetEnabled(!text.empty());
    _refs.text->SetText(text);

    // Measured after the new letters are set; asking earlier would size the pill for the previous
    // text.
    Vec2 preferred = _refs.text->PreferredSize();
    float p = 2.0f * static_cast<float>(_refs.padding);
    float height = preferred.y + p;
    // The extra height leaves room for the rounded ends. With padding 14 and a preferred size of
    // 200 x 70, p is 28, the height 98 and the width 200 + 28 + 98 = 326.
    float width = preferred.x + p + height;
    _cornerRadius = height;
    RectTransform& panel = _refs.panelImage ? _refs.panelImage->Rect() : Rect();
    panel.SetSizeWithCurrentAnchors(Axis::Horizontal, width);
    panel.SetSizeWithCurrentAnchors(Axis::Vertical, height);
    if (_refs.panelImage) _refs.panelImage->SetCornerRadius(_cornerRadius);
}

TweenHandle SelectedValues::GetShakeAnimation() {
    const auto& c = _refs.configurationData->selectedCharacters;
    return Tweens::ShakePosition(Rect(), c.wrongShakeDuration, c.wrongShakeStrength, c.wrongShakeVibrato,
                                 0.0f,
                                 /*snapping=*/false, /*fadeOut=*/false);
}

TweenHandle SelectedValues::GetFadeAnimation() {
    float duration = _refs.configurationData->selectedCharacters.fadeDuration;
    // Without a canvas group a tween that changes nothing stands in, with the same duration, so a
    // sequence waiting for the fade keeps its timing.
    if (!_refs.canvasGroup)
        return Tweens::To<float>(
            GetObject(), [] { return 0.0f; }, [](const float&) {}, 0.0f, duration);
    return Tweens::Fade(*_refs.canvasGroup, 0.0f, duration);
}

TweenHandle SelectedValues::GetCorrectAnimation() {
    const ConfigurationData& config = *_refs.configurationData;
    Random& random = GetEngine().GetRandom();
    // The sparkles are the panel's children and fade with it: once it has faded nothing of them
    // shows, so the animation ends with the fade, and the burst, playing on while the panel lives,
    // is a sequence of its own. A found word's flight is therefore not held up, nor the next
    // tutorial step or the level's end, by sparkles nobody can see.
    auto sequence = Tweens::NewSequence(GetEngine());
    sequence->SetTarget(GetObject());
    auto burst = Tweens::NewSequence(GetEngine());
    burst->SetTarget(GetObject());

    auto sparkles = std::make_shared<std::vector<Ref<Object>>>();
    if (_refs.text) {
        // Copied: creating sparkles must not depend on the text's layout staying put.
        std::vector<CharacterInfo> characters = _refs.text->Characters();
        for (const CharacterInfo& info : characters) {
            // With both ends of the integer range included, about half the characters get a
            // sparkle; a short word may get none.
            if (random.Range(0, 1) == 0) continue;
            int angle = random.Range(0, 359);
            float at = random.Range(0.0f, 1.0f);

            Object* sparkle = GetObject().CreateChild("Sparkle");
            RectTransform& rect = sparkle->Rect();
            // With both anchors at one point the size delta is the sparkle's actual size, which
            // the SizeDelta tween below relies on.
            rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            rect.SetSizeDelta({0, 0});
            auto* image = sparkle->AddComponent<Image>();
            image->SetPreserveAspect(true);
            image->SetRaycastTarget(false);
            const auto& sprites = config.shine.shineSprites;
            if (!sprites.empty())
                image->SetSprite(
                    sprites[static_cast<std::size_t>(random.Range(0, static_cast<int>(sprites.size()) - 1))]);
            // The point is in world space because the sparkle hangs under the panel, not under the
            // text whose coordinates the glyph box uses.
            rect.SetWorldPosition(GetRandomPoint(info));
            rect.SetLocalEulerAngles({0, 0, static_cast<float>(angle)});
            // Zero scale, like the zero size above, keeps the sparkle unseen until its own start
            // time.
            rect.SetLocalScale(0.0f);
            sparkles->push_back(sparkle);

            Vec2 size = GetRandomSize(info);
            // Size and scale grow together, so what shows is their product: with both halfway, the
            // sparkle has a quarter of its final edge length.
            burst->Insert(at, Tweens::SizeDelta(rect, size, kSparkleGrow));
            burst->Insert(at, Tweens::Scale(rect, 1.0f, kSparkleGrow));
            burst->Insert(at + kSparkleGrow, Tweens::PunchScale(rect, {2, 2, 2}, kSparklePunch, 0, 1.0f));
            // The stages follow without gaps: a sparkle starting at 0.4 grows until 0.9, punches
            // until 1.4 and is gone at 1.9. The latest start, 1.0, stretches the burst to 2.5
            // seconds.
            float vanishAt = at + kSparkleGrow + kSparklePunch;
            // The target is taken from the same angle the sparkle was placed at, so it turns by
            // half a circle: 30 degrees goes to -150.
            burst->Insert(vanishAt, Tweens::RotateLocal(rect, {0, 0, static_cast<float>(angle) - 180.0f},
                                                        kSparkleVanish, RotateMode::WholeWay));
            burst->Insert(vanishAt, Tweens::Fade(*image, 0.0f, kSparkleVanish));
        }
    }
    // This is all the returned sequence contains, so its length is the configured delay plus the
    // fade, however many sparkles were made.
    sequence->Insert(config.selectedCharacters.wordFoundFadeDelay, GetFadeAnimation());
    // The lambda shares ownership of the list, which would otherwise end with this call. Each Ref
    // is checked again because a sparkle can be gone before the burst completes.
    burst->OnComplete([sparkles] {
        for (auto& sparkle : *sparkles)
            if (Object* object = sparkle.Get()) object->Destroy();
    });
    return sequence;
}

// Picks x and y in the text's local space, where the glyph box is given, then converts to world
// space. Without a text the panel's own rect serves as the space.
Vec3 SelectedValues::GetRandomPoint(const CharacterInfo& characterInfo) {
    Random& random = GetEngine().GetRandom();
    float x = random.Range(characterInfo.bottomLeft.x, characterInfo.bottomRight.x);
    float y = random.Range(characterInfo.bottomLeft.y, characterInfo.topLeft.y);
    RectTransform& space = _refs.text ? _refs.text->Rect() : Rect();
    return space.TransformPoint({x, y, 0});
}

// Width and height are drawn separately, so a 30 x 50 box can give anything from 30 x 50 to 60 x
// 100, including 60 x 50. The image's preserved aspect keeps the sprite from being distorted.
Vec2 SelectedValues::GetRandomSize(const CharacterInfo& characterInfo) {
    Random& random = GetEngine().GetRandom();
    float w = characterInfo.bottomRight.x - characterInfo.bottomLeft.x;
    float h = characterInfo.topLeft.y - characterInfo.bottomLeft.y;
    return {random.Range(w, 2 * w), random.Range(h, 2 * h)};
}

SelectedValuesTemplate BuildSelectedValuesTemplate(const ConfigurationData& configurationData) {
    // The closure keeps a pointer, not a copy, so the configuration must outlive the template and
    // the panels built from it.
    const ConfigurationData* config = &configurationData;
    return [config](Object& parent) -> SelectedValues* {
        Object* object = parent.CreateChild("SelectedValues");
        RectTransform& rect = object->Rect();
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.SetPivot({0.5f, 0.5f});
        rect.SetAnchoredPosition({0, 0});
        rect.SetSizeDelta({0, 0});

        auto* image = object->AddComponent<RoundedImage>(0.0f);
        image->SetRaycastTarget(false);
        // Stays off until SetText receives letters, so a fresh panel shows no bare pill.
        image->SetEnabled(false);
        auto* shadow = object->AddComponent<Shadow>();
        shadow->SetEffectDistance({0, -8});
        auto* group = object->AddComponent<CanvasGroup>();
        // Together with the disabled raycast targets this keeps the pill from catching the pointer
        // that is dragging beneath it.
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);

        Object* textObject = object->CreateChild("Text");
        // Stretched over the panel, so the centred letters stay in the middle when SetText resizes
        // the pill.
        textObject->Rect().Stretch();
        auto* text = textObject->AddComponent<Text>();
        text->SetFont(kTheme.fonts.bold);
        text->SetFontSize(64);
        text->SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
        // SetText takes the preferred width as that of a single line; wrapping would break that.
        text->SetWordWrapping(false);
        text->SetRichText(false);
        text->SetRaycastTarget(false);
        text->SetColor(kTheme.colors.onColour);

        SelectedValues::Refs refs;
        refs.panelImage = image;
        refs.text = text;
        refs.canvasGroup = group;
        refs.padding = 14;
        refs.shadow = shadow;
        refs.configurationData = config;
        // Added last because the component takes its own copy of refs on construction; fields
        // filled in later would not reach it.
        return object->AddComponent<SelectedValues>(refs);
    };
}

}  // namespace gf
