#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/decode/decode_worker.h"
#include "engine/decode/picture_cache.h"
#include "engine/render/render_system.h"
#include "engine/text/font_face.h"
#include "engine/text/font_library.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/screen.h"
#include "engine/systems/engine_systems.h"
#include "game/background_keeper.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

// Holds decoding back until the test lets it through.
class Gate {
public:
    void Open() {
        {
            std::lock_guard lock(_mutex);
            _open = true;
        }
        _cv.notify_all();
    }
    void Pass() {
        std::unique_lock lock(_mutex);
        _cv.wait(lock, [&] { return _open; });
    }

private:
    std::mutex _mutex;
    std::condition_variable _cv;
    bool _open = false;
};

// Decodes any picture file as 2 x 2 pixels of one colour, recording which pictures it decoded on
// which thread; a picture named in `gated` waits for the gate first.
class FakeDecoder final : public PictureDecoder {
public:
    DecodedPicture Decode(const std::filesystem::path& file, std::string& /*error*/) override {
        const std::string name = file.stem().string();
        if (gated.contains(name)) {
            started.store(true);
            gate.Pass();
        }
        {
            std::lock_guard lock(mutex);
            decoded.push_back(name);
            threads.push_back(std::this_thread::get_id());
        }
        DecodedPicture p;
        p.width = p.height = 2;
        p.rgba.assign(16, 0);
        for (int i = 0; i < 4; ++i) p.rgba[i * 4 + 2] = p.rgba[i * 4 + 3] = 255;  // blue
        return p;
    }
    std::vector<std::string> Decoded() {
        std::lock_guard lock(mutex);
        return decoded;
    }

    std::set<std::string> gated;  // set before decoding starts
    Gate gate;
    std::atomic<bool> started{false};
    std::mutex mutex;
    std::vector<std::string> decoded;
    std::vector<std::thread::id> threads;
};

// An engine whose pictures are a few PNG-named files in a folder of its own, decoded by the fake.
class DecodeTest : public ::testing::Test {
protected:
    DecodeTest() {
        std::filesystem::create_directories(assets.Path() / "Pics");
        for (const char* name : {"a", "b", "c", "d"}) std::ofstream(assets.Path() / "Pics" / (std::string(name) + ".png")) << "x";
        Engine::Options options;
        options.assetsDirectory = assets.Path();
        options.persistentStore = false;
        engine = std::make_unique<Engine>(options, CreateEngineSystems);
        decoder = std::make_shared<FakeDecoder>();
        PictureCache::Of(*engine).SetDecoder(decoder);
        PictureCache::Of(*engine).SetDecodeAhead(true);
    }
    ~DecodeTest() override {
        decoder->gate.Open();  // a test that failed half-way must not leave the worker blocked
    }
    PictureCache& Pictures() { return PictureCache::Of(*engine); }
    DecodeWorker& Worker() { return DecodeWorker::Of(*engine); }
    // Runs frames until the worker has nothing left to hand over.
    void Settle() {
        for (int i = 0; i < 10000 && Worker().PendingCount() > 0; ++i) {
            engine->Frame(1.0 / 60);
            std::this_thread::yield();
        }
        engine->Frame(1.0 / 60);
    }
    Image* MakeImage(Object* parent, const std::string& sprite) {
        Object* o = engine->ActiveScene().CreateObject("Picture", parent);
        auto* image = o->AddComponent<Image>();
        image->SetSprite(sprite);
        return image;
    }

    test::TempDir assets;
    std::unique_ptr<Engine> engine;
    std::shared_ptr<FakeDecoder> decoder;
};

// Work runs on the worker, never on the main thread, and each `done` runs on the main thread at
// the start of a frame, in the order the requests were made.
TEST_F(DecodeTest, WorkRunsOnTheWorkerAndItsResultReachesTheMainThreadInRequestOrder) {
    const auto mainId = std::this_thread::get_id();
    std::atomic<int> workOnMain{0};
    std::vector<int> finished;
    int doneOffMain = 0;
    constexpr int kRequests = 50;
    for (int i = 0; i < kRequests; ++i)
        Worker().Request([&] { workOnMain += std::this_thread::get_id() == mainId; },
                         [&, i] {
                             doneOffMain += std::this_thread::get_id() != mainId;
                             EXPECT_TRUE(engine->InFrame()) << "done runs among the frame's posted calls";
                             finished.push_back(i);
                         });
    EXPECT_TRUE(finished.empty()) << "nothing finishes before a frame runs the posted calls";
    Settle();
    EXPECT_EQ(workOnMain.load(), 0);
    EXPECT_EQ(doneOffMain, 0);
    ASSERT_EQ(finished.size(), static_cast<std::size_t>(kRequests));
    for (int i = 0; i < kRequests; ++i) EXPECT_EQ(finished[static_cast<std::size_t>(i)], i);
}

// A cancelled request never finishes: queued work is dropped unrun, and work that was running
// when it was cancelled has its result dropped. Wait runs queued work on the calling thread.
TEST_F(DecodeTest, CancelDropsQueuedWorkAndTheResultOfRunningWorkAndWaitFinishesAtOnce) {
    Gate gate;
    std::atomic<bool> running{false};
    std::atomic<int> ran{0};
    std::vector<std::string> finished;
    auto first = Worker().Request(
        [&] {
            running = true;
            gate.Pass();
            ++ran;
        },
        [&] { finished.push_back("first"); });
    auto queued = Worker().Request([&] { ++ran; }, [&] { finished.push_back("queued"); });
    std::thread::id waitedOn;
    auto waited = Worker().Request([&] { waitedOn = std::this_thread::get_id(); },
                                   [&] { finished.push_back("waited"); });
    while (!running) std::this_thread::yield();
    Worker().Cancel(first);  // running: its result is dropped
    Worker().Cancel(queued);
    EXPECT_FALSE(Worker().IsPending(first));
    EXPECT_FALSE(Worker().IsPending(queued));
    EXPECT_TRUE(Worker().Wait(waited));  // still queued behind the gate: runs here
    EXPECT_EQ(waitedOn, std::this_thread::get_id());
    EXPECT_EQ(finished, std::vector<std::string>{"waited"});
    // Work asked for last runs after everything queued before it, dropped work aside.
    Worker().Request([&] { ++ran; }, [&] { finished.push_back("last"); });
    gate.Open();
    Settle();
    EXPECT_EQ(ran.load(), 2) << "the queued work was dropped unrun";
    EXPECT_EQ(finished, (std::vector<std::string>{"waited", "last"}));
    EXPECT_FALSE(Worker().Wait(first));
    EXPECT_EQ(Worker().PendingCount(), 0u);
}

// A picture is decoded on the worker from the moment an image names it. A window's frame does not
// wait for it: the image draws nothing (not a plain rectangle) until its picture is ready.
TEST_F(DecodeTest, AnImageDrawsNothingUntilItsPictureIsDecodedThenDrawsIt) {
    Screen::Of(*engine).SetSize({20, 20});
    RenderSystem::Of(*engine).SetClearColor(Color::Black());
    auto backend = std::make_unique<OffscreenRenderer>(20, 20);
    backend->SetWaitsForPictures(false);
    OffscreenRenderer& out = *backend;
    RenderSystem::Of(*engine).SetBackend(std::move(backend));
    Object* canvas = engine->ActiveScene().CreateObject("Canvas");
    canvas->AddComponent<Canvas>()->SetReferenceResolution({20, 20});
    canvas->GetComponent<Canvas>()->Fit({20, 20});
    decoder->gated = {"a"};
    Image* image = MakeImage(canvas, "Pics/a");
    image->GetObject().Rect().Stretch();
    image->SetColor(Color::White());
    while (!decoder->started) std::this_thread::yield();  // decoding before any frame
    for (int i = 0; i < 3; ++i) engine->Frame(1.0 / 60);
    EXPECT_EQ(out.ReadPixel(10, 10), (Color32{0, 0, 0, 255})) << "nothing drawn while decoding";
    EXPECT_EQ(Pictures().StateOf("Pics/a"), PictureCache::State::Decoding);
    decoder->gate.Open();
    Settle();
    EXPECT_EQ(out.ReadPixel(10, 10), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(Pictures().StateOf("Pics/a"), PictureCache::State::InTexture);
    EXPECT_EQ(decoder->Decoded(), std::vector<std::string>{"a"});
    EXPECT_NE(decoder->threads.at(0), std::this_thread::get_id());
}

// A screenshot cannot go without its pictures: Get waits for the one decoding on the worker, and
// the result handed over later is not applied twice.
TEST_F(DecodeTest, GetWaitsForAPictureStillDecoding) {
    decoder->gated = {"a"};
    MakeImage(nullptr, "Pics/a");
    while (!decoder->started) std::this_thread::yield();
    std::thread opener([&] { decoder->gate.Open(); });  // while Get waits, or before: either way
    const PictureCache::Picture* picture = Pictures().Get("Pics/a");
    opener.join();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 2);
    Settle();
    EXPECT_EQ(Pictures().StateOf("Pics/a"), PictureCache::State::Ready);
    EXPECT_EQ(decoder->Decoded(), std::vector<std::string>{"a"});
}

// An image destroyed before its picture was drawn takes the request along: the decoding running
// has its result dropped, one still queued never runs. A picture another image still names stays.
TEST_F(DecodeTest, ARequestGoesWithTheLastImageThatNamedIt) {
    decoder->gated = {"a"};
    Image* a = MakeImage(nullptr, "Pics/a");
    Image* b = MakeImage(nullptr, "Pics/b");
    Image* c1 = MakeImage(nullptr, "Pics/c");
    MakeImage(nullptr, "Pics/c");
    while (!decoder->started) std::this_thread::yield();
    a->GetObject().Destroy();
    b->GetObject().Destroy();
    c1->GetObject().Destroy();
    engine->Frame(1.0 / 60);
    EXPECT_EQ(Pictures().StateOf("Pics/a"), PictureCache::State::Unknown);
    EXPECT_EQ(Pictures().StateOf("Pics/b"), PictureCache::State::Unknown);
    decoder->gate.Open();
    Settle();
    EXPECT_EQ(Pictures().StateOf("Pics/a"), PictureCache::State::Unknown) << "a late result is dropped";
    EXPECT_EQ(Pictures().StateOf("Pics/c"), PictureCache::State::Ready);
    EXPECT_EQ(decoder->Decoded(), (std::vector<std::string>{"a", "c"}));
}

// Tearing the engine down while the worker decodes and more waits in its queue: the running
// decode finishes, the queued ones never start, and nothing is handed to the objects going away.
TEST_F(DecodeTest, ShutdownWithRequestsPendingFinishesTheRunningOneAndDropsTheRest) {
    decoder->gated = {"a"};
    for (const char* name : {"Pics/a", "Pics/b", "Pics/c", "Pics/d"}) MakeImage(nullptr, name);
    while (!decoder->started) std::this_thread::yield();
    DecodeWorker* worker = &Worker();
    std::thread opener([&] {
        while (!worker->StopRequested()) std::this_thread::yield();
        decoder->gate.Open();
    });
    engine.reset();
    opener.join();
    EXPECT_EQ(decoder->Decoded(), std::vector<std::string>{"a"});
}

// Backgrounds by level: a collection of two levels, one of one and one of two. When a level starts
// the current and the next level's backgrounds are wanted (the next decoded ahead, once) and every
// other one is given up.
TEST_F(DecodeTest, OnlyTheCurrentAndTheNextCollectionsBackgroundsAreKept) {
    BackgroundKeeper keeper({"Pics/a", "Pics/a", "Pics/b", "Pics/c", "Pics/c"});
    struct Case {
        int level;
        std::set<std::string> held;
    };
    const Case cases[] = {
        {0, {"Pics/a"}},
        {1, {"Pics/a", "Pics/b"}},  // the next collection's, ahead of its first level
        {2, {"Pics/b", "Pics/c"}},
        {3, {"Pics/c"}},
        {4, {"Pics/c"}},  // the last level: nothing after it
        {0, {"Pics/a"}},  // played again from the start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        keeper.LevelStarted(c.level, Pictures());
        Settle();
        std::set<std::string> held;
        for (const char* name : {"Pics/a", "Pics/b", "Pics/c"})
            if (Pictures().Holds(name)) held.insert(name);
        EXPECT_EQ(held, c.held);
    }
    EXPECT_EQ(decoder->Decoded(), (std::vector<std::string>{"a", "b", "c", "a"}))
        << "each background decoded once while wanted, and again only after it was given up";
}

// Fonts open on the worker; the first text that needs one takes it from there, waiting if it is
// still opening. A font that cannot be found falls back as before.
TEST(DecodeFontsTest, PrefetchedFontsAreTakenFromTheWorker) {
    auto engine = test::MakeTestEngine();
    FontLibrary& fonts = FontLibrary::Of(*engine);
    for (const char* name : {"Roboto-Bold", "Roboto-Regular", "NoSuchFont"}) fonts.Prefetch(name);
    FontFace* bold = fonts.Find("Roboto-Bold");  // may still be opening: waited for
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->Name(), "Roboto-Bold");
    for (int i = 0; i < 10000 && DecodeWorker::Of(*engine).PendingCount() > 0; ++i) {
        engine->Frame(1.0 / 60);
        std::this_thread::yield();
    }
    FontFace* regular = fonts.Find("Roboto-Regular");
    ASSERT_NE(regular, nullptr);
    EXPECT_EQ(regular->Name(), "Roboto-Regular");
    EXPECT_EQ(fonts.Find("Roboto-Bold"), bold);
    FontFace* fallback = fonts.Find("NoSuchFont");
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->Name(), "Roboto-Regular");
}

}  // namespace
}  // namespace gf
