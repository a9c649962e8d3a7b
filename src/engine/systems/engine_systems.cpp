// The engine's own systems, created in one fixed order so that the frame and the teardown do not
// depend on which system some code happened to touch first. Teardown runs in reverse: rendering and
// input go before the libraries of fonts, pictures and sounds they draw from.
#include "engine/systems/engine_systems.h"

#include "engine/animator/animator_system.h"
#include "engine/audio/audio_library.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/engine.h"
#include "engine/decode/decode_worker.h"
#include "engine/decode/picture_cache.h"
#include "engine/render/render_system.h"
#include "engine/text/font_library.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_system.h"
#include "engine/ui/screen.h"

namespace gf {

void CreateEngineSystems(Engine& engine) {
    engine.AddSystem<Screen>();
    engine.AddSystem<DecodeWorker>(engine.MainThread());
    engine.AddSystem<FontLibrary>();
    engine.AddSystem<PictureCache>();
    engine.AddSystem<AudioLibrary>(engine);
    engine.AddSystem<AudioMixer>();
    engine.AddSystem<EventSystem>();
    engine.AddSystem<TweenManager>();
    engine.AddSystem<AnimatorSystem>();
    engine.AddSystem<LayoutSystem>();
    engine.AddSystem<RenderSystem>();
    // Those that keep a pointer back to the engine learn it now rather than on first use.
    FontLibrary::Of(engine);
    PictureCache::Of(engine);
    EventSystem::Of(engine);
}

}  // namespace gf
