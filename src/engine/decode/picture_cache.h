#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/decode/decode_worker.h"
#include "engine/decode/picture_decoder.h"

namespace gf {

// Pictures decoded from the PNG files found through the engine's resources, kept by name until the
// renderer has them in a texture. Pictures are asked for as soon as an image names them and decoded
// on the decode worker, so they are ready by their first draw; a frame that draws one still decoding
// shows it a frame or two later rather than waiting. A picture that cannot be found or decoded is
// logged once, naming it, and stays absent.
//
// Decoding ahead is off until the program turns it on for a renderer that shows pixels: until then
// (headless, tests) an asked-for picture is only noted, and it is decoded on first draw, if ever.
class PictureCache final : public EngineSystem {
public:
    using Picture = DecodedPicture;
    enum class State {
        Unknown,    // never asked for, or evicted
        Noted,      // asked for while decoding ahead is off
        Decoding,   // on the decode worker
        Ready,      // decoded pixels held
        InTexture,  // decoded, handed to the renderer and the pixels freed
        Missing,    // not found or not decodable (logged)
    };

    PictureCache();
    ~PictureCache() override;

    static PictureCache& Of(Engine& engine);

    // Starts decoding `name` unless it is decoded, decoding, in a texture or missing; the picture
    // is then kept until it is drawn or evicted.
    void Request(const std::string& name);
    // The same for an image that names the picture, which gives it up when it names another or is
    // destroyed: a picture whose last image went before it was ever drawn (and that nobody
    // requested) is dropped, its decoding cancelled if it has not finished.
    void AddUser(const std::string& name);
    void RemoveUser(const std::string& name);
    // The decoded picture, if it is ready now; never waits. Null while decoding and when missing.
    const Picture* Find(const std::string& name);
    // The decoded picture, decoding it now or waiting for the worker if need be (a screenshot, a
    // test). Null when the picture is missing.
    const Picture* Get(const std::string& name);
    // Frees the decoded pixels of a picture that now lives in a texture; a later Get decodes it
    // again. A missing picture stays known as missing.
    void Release(const std::string& name);
    // Forgets a picture no longer wanted: its decoding is cancelled, its pixels freed, and the
    // renderer frees its texture after the first frame that does not draw it. Asked for again, it
    // is decoded again.
    void Evict(const std::string& name);
    // The renderer gave back the texture of `name` (unused for a while, or evicted): a later draw
    // decodes it again.
    void TextureFreed(const std::string& name);
    // Pictures evicted while in a texture, until they are asked for again or their texture goes.
    const std::set<std::string, std::less<>>& Evicted() const { return _evicted; }

    State StateOf(const std::string& name) const;
    // Whether the decoded pixels of `name` are held.
    bool Holds(const std::string& name) const { return StateOf(name) == State::Ready; }

    void SetDecodeAhead(bool on);
    bool DecodesAhead() const { return _ahead; }
    // Replaces the PNG decoder (a test's fake). Pictures in flight keep the decoder they started with.
    void SetDecoder(std::shared_ptr<PictureDecoder> decoder);

private:
    struct Entry {
        State state = State::Unknown;
        DecodeWorker::Id request = 0;
        int users = 0;      // images naming it
        bool kept = false;  // requested for itself
        // Filled on the worker (or in Get), read on the main thread once the request is done.
        std::shared_ptr<Picture> decoded;
        std::shared_ptr<std::string> error;
    };
    void Start(const std::string& name, Entry& entry);
    void Settle(const std::string& name, Entry& entry);
    void Want(const std::string& name, Entry& entry);

    Engine* _engine = nullptr;
    std::shared_ptr<PictureDecoder> _decoder;
    std::map<std::string, Entry, std::less<>> _pictures;
    std::set<std::string, std::less<>> _evicted;
    bool _ahead = false;
};

}  // namespace gf
