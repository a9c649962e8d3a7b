/*
 * Plays the end-of-level effect: a headline fades and springs in while sprite pieces fly out from
 * the centre of a layer. Play sets the headline and the seed, then starts the burst; Hide later
 * fades out the headline alone, and each piece destroys itself when its own fade ends. The scatter
 * depends on the level number, so a level's burst repeats.
 */
#include "game/level_celebration.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/ref.h"
#include "engine/log/format.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace gf {

namespace {

// The burst's own numbers, so that it draws nothing from the game's random numbers (which decide
// the next level's colours and the autoplay's moves) and looks the same on every run of a level.
class Scatter {
public:
    // The added constant gives seed 0 a non-zero state; the xorshift in Next could never leave
    // zero.
    explicit Scatter(std::uint32_t seed) : _state(seed * 2654435761u + 0x9E3779B9u) {}
    float Next() {  // 0..1
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        // The remainder runs from 0 to 9999, so both 0 and 1 can come up.
        return static_cast<float>(_state % 10000u) / 9999.0f;
    }
    float Between(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    std::uint32_t _state;
};

constexpr float kPieceMinSize = 34, kPieceMaxSize = 70;
constexpr float kReachMin = 260, kReachMax = 620;  // how far a piece flies, in reference units
constexpr float kFall = 120;                       // pieces drift down as they slow
constexpr float kHeadlineStartScale = 0.6f;

}  // namespace

std::string LevelCelebration::HeadlineText(int levelNumber) {
    return Format("Level {0} complete!", levelNumber);
}

void LevelCelebration::Play(int levelNumber, Color collection, const std::vector<Color>& colors) {
    _showing = true;
    GetObject().SetActive(true);
    if (_refs.headlineText) _refs.headlineText->SetText(HeadlineText(levelNumber));
    if (_refs.headlinePill) _refs.headlinePill->SetColor(collection.WithAlpha(1));
    if (CanvasGroup* headline = _refs.headline) {
        // A fade still running from an earlier Play or Hide would fight the alpha set next.
        _headlineTween.Kill();
        headline->SetAlpha(0);
        RectTransform& rect = headline->GetObject().Rect();
        rect.SetLocalScale(kHeadlineStartScale);
        Tweens::Scale(rect, 1.0f, kHeadlineInSeconds * 1.6f)->SetEase(Ease::OutBack);
        _headlineTween = Tweens::Fade(*headline, 1, kHeadlineInSeconds);
    }
    _seed = static_cast<std::uint32_t>(levelNumber);
    Burst(colors);
}

void LevelCelebration::Hide() {
    // Only the first Hide after a Play acts, so a repeated call does not restart the fade.
    if (!_showing) return;
    _showing = false;
    CanvasGroup* headline = _refs.headline;
    if (!headline) return;
    _headlineTween.Kill();
    _headlineTween = Tweens::Fade(*headline, 0, kHeadlineOutSeconds);
}

void LevelCelebration::Burst(const std::vector<Color>& colors) {
    RectTransform* layer = _refs.burst;
    // The sprite and colour picks below take a remainder by the list sizes, so neither list may be
    // empty.
    if (!layer || colors.empty() || _refs.pieceSprites.empty()) return;
    // Each piece takes six draws in a fixed order; adding or moving one changes the look of the
    // burst.
    Scatter scatter(_seed);
    for (int i = 0; i < kPieces; ++i) {
        Object* piece = layer->GetObject().CreateChild("Piece");
        RectTransform& rect = piece->Rect();
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.SetPivot({0.5f, 0.5f});
        const float size = scatter.Between(kPieceMinSize, kPieceMaxSize);
        rect.SetSizeDelta({size, size});
        rect.SetLocalPosition({0, 0, 0});
        rect.SetLocalScale(0.4f);
        auto* image = piece->AddComponent<Image>();
        image->SetSprite(_refs.pieceSprites[static_cast<std::size_t>(i) % _refs.pieceSprites.size()]);
        image->SetColor(colors[static_cast<std::size_t>(i) % colors.size()].WithAlpha(1));
        image->SetPreserveAspect(true);
        image->SetRaycastTarget(false);

        // Evenly round the circle, each piece a little off its share, near ones and far ones mixed.
        const float angle = (static_cast<float>(i) + scatter.Between(-0.4f, 0.4f)) * 2 *
                            std::numbers::pi_v<float> / static_cast<float>(kPieces);
        // The angle's jitter stays under half a share, so neighbours keep their order: piece 3
        // reaches at most 3.4 shares, piece 4 starts at 3.6.
        const float reach = scatter.Between(kReachMin, kReachMax);
        const float seconds = kBurstSeconds * scatter.Between(0.75f, 1.0f);
        const Vec3 out{reach * std::cos(angle), reach * std::sin(angle) * 0.8f, 0};
        // The height is flattened, then lowered: with a reach of 500, a piece sent straight up
        // ends at 500 * 0.8 - 120 = 280, one sent straight down at -520.
        Tweens::MoveLocal(rect, out - Vec3{0, kFall, 0}, seconds)->SetEase(Ease::OutCubic);
        Tweens::Scale(rect, scatter.Between(0.9f, 1.3f), seconds * 0.35f)->SetEase(Ease::OutBack);
        Tweens::RotateLocal(rect, {0, 0, scatter.Between(-540.0f, 540.0f)}, seconds, RotateMode::WholeWay)
            ->SetEase(Ease::OutQuad);
        Ref<Object> ref(piece);
        // Delay and fade add up to the flight time, so the piece is destroyed as its movement
        // ends.
        Tweens::Fade(*image, 0, seconds * 0.45f)
            ->SetDelay(seconds * 0.55f)
            .OnComplete([ref] {
                if (Object* o = ref.Get()) o->Destroy();
            });
    }
}

}  // namespace gf
