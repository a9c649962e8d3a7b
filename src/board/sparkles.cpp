/*
 * Builds a burst of short-lived pictures at random places in a rectangle and drives all of them
 * with one sequence. PlayShineAnimation draws the random values, creates each picture, adds its
 * tweens through InsertSparkle and destroys the pictures when the sequence completes. The sprites
 * come from a configuration pointer shared by all bursts, which has to be set before a burst
 * starts if its sparkles are to show one.
 */
#include "board/sparkles.h"

#include <memory>
#include <vector>

#include "content/configuration_data.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/time/random.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"

namespace gf {

namespace {
// Not owned here, so the data must outlive its use. While it is null, sparkles are still created
// and animated, but without a sprite.
const ConfigurationData* gConfigurationData = nullptr;
}  // namespace

void Sparkles::SetConfiguationData(const ConfigurationData* configurationData) {
    gConfigurationData = configurationData;
}

const ConfigurationData* Sparkles::GetConfigurationData() {
    return gConfigurationData;
}

Image* Sparkles::CreateSparkle(Object& parent, const ConfigurationData* configurationData) {
    Object* object = parent.CreateChild("Sparkle");
    RectTransform& rect = object->Rect();
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({0, 0});
    Image* image = object->AddComponent<Image>();
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    if (configurationData && !configurationData->shine.shineSprites.empty()) {
        const auto& sprites = configurationData->shine.shineSprites;
        // The integer range includes both ends, hence the - 1: three sprites give an index from 0
        // to 2.
        int index = parent.GetEngine().GetRandom().Range(0, static_cast<int>(sprites.size()) - 1);
        image->SetSprite(sprites[static_cast<std::size_t>(index)]);
    }
    return image;
}

// With at = 1.5 the sparkle grows from 1.5 to 2.0, punches from 2.0 to 2.5, then turns and fades
// together from 2.5 to 3.0. Starts are drawn from 0 to 2, so a burst lasts 3.5 at most.
void Sparkles::InsertSparkle(Sequence& sequence, Image& sparkle, float at, int angle, Vec2 size) {
    RectTransform& rect = sparkle.GetObject().Rect();
    sequence.Insert(at, Tweens::SizeDelta(rect, size, 0.5f));
    sequence.Insert(at + 0.5f, Tweens::PunchScale(rect, {2, 2, 2}, 0.5f, 0, 1));
    sequence.Insert(at + 1, Tweens::RotateLocal(rect, {0, 0, static_cast<float>(angle) - 180}, 0.5f,
                                                RotateMode::WholeWay));
    sequence.Insert(at + 1, Tweens::Fade(sparkle, 0, 0.5f));
}

Handle<Sequence> Sparkles::PlayShineAnimation(RectTransform& parentRectTransform, int amount, float scale,
                                              std::function<void()> completed) {
    Object& parent = parentRectTransform.GetObject();
    Random& random = parent.GetEngine().GetRandom();
    auto burst = Tweens::NewSequence(parent.GetEngine());
    // Shared with the completion callback, which runs long after this method has returned. The
    // entries are Refs because a sparkle may be destroyed with its parent before then.
    auto sparkles = std::make_shared<std::vector<Ref<Object>>>();
    for (int i = 0; i < amount; ++i) {
        int angle = random.Range(0, 359);
        float at = random.Range(0.0f, 2.0f);
        Image* sparkle = CreateSparkle(parent, gConfigurationData);
        RectTransform& rect = sparkle->GetObject().Rect();
        rect.SetWorldPosition(GetRandomPoint(parentRectTransform));
        rect.SetLocalEulerAngles({0, 0, static_cast<float>(angle)});
        rect.SetLocalScale(1.0f);
        Vec3 size = GetRandomSize(random, scale);
        InsertSparkle(*burst, *sparkle, at, angle, size.xy());
        sparkles->push_back(&sparkle->GetObject());
    }
    burst->OnComplete([sparkles, completed = std::move(completed)] {
        for (auto& sparkle : *sparkles)
            if (Object* object = sparkle.Get()) object->Destroy();
        if (completed) completed();
    });
    return burst;
}

Vec3 Sparkles::GetRandomPoint(RectTransform& parentRectTransform) {
    Random& random = parentRectTransform.GetObject().GetEngine().GetRandom();
    Vec2 size = parentRectTransform.Size();
    // Points are drawn in local space around the origin, so a 200 by 100 rectangle gives x from
    // -100 to 100 and y from -50 to 50, and TransformPoint then applies the parent's own turn and
    // scale.
    float x = random.Range(-size.x / 2, size.x / 2);
    float y = random.Range(-size.y / 2, size.y / 2);
    return parentRectTransform.TransformPoint({x, y, 0});
}

Vec3 Sparkles::GetRandomSize(Random& random, float scale) {
    float s = static_cast<float>(random.Range(32, 47)) * scale;
    return {s, s, s};
}

}  // namespace gf
