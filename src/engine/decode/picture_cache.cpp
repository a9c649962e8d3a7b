/*
 * Moves each named picture through its states, held in one map entry per name. Want notes a
 * picture or starts it, Start hands the decoding to the worker or does it on the spot when there
 * is none, and Settle turns the outcome into Ready or Missing. Find starts what is absent without
 * waiting for the worker, while Get returns only once the outcome is known. The entries are
 * touched on the main thread; the worker sees only the shared buffers Start gives it.
 */
#include "engine/decode/picture_cache.h"

#include <vector>

#include "engine/log/log.h"
#include "engine/resources/resources.h"

namespace gf {

namespace {

// Finds and decodes one picture; safe on any thread.
void DecodeInto(const Resources& resources, PictureDecoder& decoder, const std::string& name,
                DecodedPicture& out, std::string& error) {
    auto path = resources.FindPicture(name);
    if (!path) {
        error = "not found";
        return;
    }
    out = decoder.Decode(*path, error);
    // A result without a size counts as a failure, so partial data is cleared and there is always
    // a reason to log.
    if (out.width <= 0 || out.height <= 0) {
        out = {};
        if (error.empty()) error = "no pixels";
    }
}

}  // namespace

PictureCache::PictureCache() : _decoder(std::make_shared<PngDecoder>()) {}

PictureCache::~PictureCache() {
    // Requests still queued are the worker's to drop; their calls never run once the engine's
    // queue is closed, which happens before any system goes.
}

PictureCache& PictureCache::Of(Engine& engine) {
    auto& cache = engine.GetSystem<PictureCache>();
    // Without this pointer Start and Get have no resources to search, and a picture would settle
    // as Missing.
    cache._engine = &engine;
    return cache;
}

void PictureCache::SetDecoder(std::shared_ptr<PictureDecoder> decoder) {
    if (decoder) _decoder = std::move(decoder);
}

void PictureCache::Start(const std::string& name, Entry& entry) {
    entry.decoded = std::make_shared<Picture>();
    entry.error = std::make_shared<std::string>();
    entry.state = State::Decoding;
    const Resources* resources = _engine ? &_engine->GetResources() : nullptr;
    DecodeWorker* worker = _engine ? _engine->FindSystem<DecodeWorker>() : nullptr;
    // The buffers and the decoder are held by shared pointer, so the entry can be erased or the
    // decoder replaced while this runs.
    auto work = [resources, decoder = _decoder, name, decoded = entry.decoded, error = entry.error] {
        if (resources) DecodeInto(*resources, *decoder, name, *decoded, *error);
    };
    if (!worker) {
        work();
        Settle(name, entry);
        return;
    }
    // Looks the entry up by name again, because it may have been erased since the request.
    entry.request = worker->Request(std::move(work), [this, name] {
        auto it = _pictures.find(name);
        if (it != _pictures.end() && it->second.state == State::Decoding) Settle(name, it->second);
    });
    // Back to Unknown rather than Missing, so that a later Get can still decode it directly.
    if (!entry.request) {  // the worker has stopped (teardown)
        entry.state = State::Unknown;
        entry.decoded.reset();
        entry.error.reset();
    }
}

void PictureCache::Settle(const std::string& name, Entry& entry) {
    entry.request = 0;
    if (entry.decoded && entry.decoded->width > 0) {
        entry.state = State::Ready;
    } else {
        // The entry stays in the map as Missing, which keeps Want, Find and Get from trying and
        // logging again.
        entry.state = State::Missing;
        entry.decoded.reset();
        std::string why = entry.error ? *entry.error : std::string("no decoder");
        if (why == "not found")
            LogError("Picture not found: " + name);
        else
            LogError("Picture could not be loaded: " + name + " (" + why + ")");
    }
    entry.error.reset();
}

void PictureCache::Request(const std::string& name) {
    if (name.empty()) return;
    Entry& entry = _pictures[name];
    entry.kept = true;
    Want(name, entry);
}

void PictureCache::AddUser(const std::string& name) {
    if (name.empty()) return;
    Entry& entry = _pictures[name];
    ++entry.users;
    Want(name, entry);
}

// With two users the first call only lowers the count; the second drops the entry unless it is
// `kept`. InTexture stays until the renderer reports the texture freed, and Missing stays so that
// the failure is remembered.
void PictureCache::RemoveUser(const std::string& name) {
    auto it = _pictures.find(name);
    if (it == _pictures.end()) return;
    Entry& entry = it->second;
    if (entry.users > 0) --entry.users;
    if (entry.users > 0 || entry.kept) return;
    if (entry.state == State::Noted || entry.state == State::Decoding || entry.state == State::Ready) {
        if (entry.state == State::Decoding && _engine)
            if (DecodeWorker* worker = _engine->FindSystem<DecodeWorker>()) worker->Cancel(entry.request);
        _pictures.erase(it);
    }
}

void PictureCache::Want(const std::string& name, Entry& entry) {
    // Asking again withdraws an earlier eviction, even when the decoding itself is only noted.
    if (auto ev = _evicted.find(name); ev != _evicted.end()) _evicted.erase(ev);
    if (entry.state != State::Unknown && entry.state != State::Noted) return;
    if (_ahead)
        Start(name, entry);
    else
        entry.state = State::Noted;
}

const PictureCache::Picture* PictureCache::Find(const std::string& name) {
    auto it = _pictures.find(name);
    if (it == _pictures.end()) it = _pictures.emplace(name, Entry{}).first;
    Entry& entry = it->second;
    switch (entry.state) {
        case State::Ready:
            return entry.decoded.get();
        case State::Decoding:
        case State::Missing:
            return nullptr;
        // Unknown, Noted and InTexture all start a decode here, whether or not decoding ahead is
        // on. Without a worker Start has already settled the entry, so the picture can be returned
        // from this same call.
        default:
            if (auto ev = _evicted.find(name); ev != _evicted.end()) _evicted.erase(ev);
            Start(name, entry);
            return entry.state == State::Ready ? entry.decoded.get() : nullptr;
    }
}

const PictureCache::Picture* PictureCache::Get(const std::string& name) {
    auto it = _pictures.find(name);
    if (it == _pictures.end()) it = _pictures.emplace(name, Entry{}).first;
    Entry& entry = it->second;
    if (entry.state == State::Decoding) {
        DecodeWorker* worker = _engine ? _engine->FindSystem<DecodeWorker>() : nullptr;
        // A successful Wait has run the done call, and with it Settle, so the state is already
        // Ready or Missing.
        if (!worker || !worker->Wait(entry.request)) {
            // Nothing will finish it any more (the worker stopped): decode it here.
            if (worker) worker->Cancel(entry.request);
            entry.state = State::Unknown;
        }
    }
    // A picture whose pixels went to a texture is decoded again and ends up Ready, holding pixels
    // until the next Release.
    if (entry.state == State::Unknown || entry.state == State::Noted || entry.state == State::InTexture) {
        if (auto ev = _evicted.find(name); ev != _evicted.end()) _evicted.erase(ev);
        entry.decoded = std::make_shared<Picture>();
        entry.error = std::make_shared<std::string>();
        if (_engine) DecodeInto(_engine->GetResources(), *_decoder, name, *entry.decoded, *entry.error);
        Settle(name, entry);
    }
    return entry.state == State::Ready ? entry.decoded.get() : nullptr;
}

// Pointers handed out by Find and Get end here, as the pixels they refer to are freed.
void PictureCache::Release(const std::string& name) {
    auto it = _pictures.find(name);
    if (it == _pictures.end() || it->second.state != State::Ready) return;
    it->second.state = State::InTexture;
    it->second.decoded.reset();
}

// The user count and the `kept` mark go with the entry. Evicting a Missing picture also forgets
// the failure, so the next draw looks for the file again.
void PictureCache::Evict(const std::string& name) {
    auto it = _pictures.find(name);
    if (it == _pictures.end()) return;
    Entry& entry = it->second;
    if (entry.state == State::Decoding && _engine)
        if (DecodeWorker* worker = _engine->FindSystem<DecodeWorker>()) worker->Cancel(entry.request);
    if (entry.state == State::InTexture) _evicted.insert(name);
    _pictures.erase(it);
}

void PictureCache::TextureFreed(const std::string& name) {
    if (auto ev = _evicted.find(name); ev != _evicted.end()) _evicted.erase(ev);
    auto it = _pictures.find(name);
    // Only InTexture is dropped: an entry that is Decoding or Ready again holds newer work that
    // must survive the old texture.
    if (it != _pictures.end() && it->second.state == State::InTexture) _pictures.erase(it);
}

PictureCache::State PictureCache::StateOf(const std::string& name) const {
    auto it = _pictures.find(name);
    return it == _pictures.end() ? State::Unknown : it->second.state;
}

void PictureCache::SetDecodeAhead(bool on) {
    _ahead = on;
    if (!on) return;
    // Start changes entries but adds or removes none, so the loop stays valid. Turning the setting
    // off leaves decodes under way alone.
    for (auto& [name, entry] : _pictures)
        if (entry.state == State::Noted) Start(name, entry);
}

}  // namespace gf
