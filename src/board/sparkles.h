#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_handle.h"

namespace gf {

class Image;
class Object;
class Random;
class RectTransform;
struct ConfigurationData;

// Sparkle bursts inside any rectangle: small shine pictures that grow, punch, turn and fade.
class Sparkles {
public:
    static void SetConfiguationData(const ConfigurationData* configurationData);
    static const ConfigurationData* GetConfigurationData();

    // Plays `amount` sparkles inside the rectangle, sized by `scale`; when the burst is over the
    // sparkles are destroyed and `completed` (may be empty) runs.
    static Handle<Sequence> PlayShineAnimation(RectTransform& parentRectTransform, int amount, float scale,
                                               std::function<void()> completed = {});
    // A uniform world point inside the rectangle.
    static Vec3 GetRandomPoint(RectTransform& parentRectTransform);
    // A whole number from 32 to 47, times `scale`, on all three axes.
    static Vec3 GetRandomSize(Random& random, float scale);

    // A zero-size sparkle anchored at the centre of `parent`, showing a random shine picture.
    static Image* CreateSparkle(Object& parent, const ConfigurationData* configurationData);
    // The tweens of one sparkle inserted into `sequence` from `at`: grow to `size`, punch, turn from
    // `angle` to angle - 180 the whole way, fade out.
    static void InsertSparkle(Sequence& sequence, Image& sparkle, float at, int angle, Vec2 size);
};

}  // namespace gf
