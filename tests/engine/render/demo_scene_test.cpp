/*
 * Renders the demo scene to PNG files at two sizes, expecting no logged errors, then checks that
 * impossible targets are refused.
 */
#include "engine/render/demo_scene.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/log/log.h"
#include "engine/render/render_system.h"
#include "engine/ui/screen.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

class DemoSceneTest : public test::EngineTest {};

TEST_F(DemoSceneTest, RendersToPngWithoutErrors) {
    LogCapture log;
    BuildDemoScene(scene());
    Step(2);
    auto dir = test::BinaryDir() / "render-output";
    std::filesystem::create_directories(dir);
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}}) {
        auto path = dir / ("demo_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
        // A picture left by an earlier run could otherwise satisfy the size check below.
        std::filesystem::remove(path);
        ASSERT_TRUE(RenderSceneToPng(*engine, w, h, path));
        EXPECT_GT(std::filesystem::file_size(path), 1000u);
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

    EXPECT_FALSE(RenderSceneToPng(*engine, 64, 64, dir / "no-such-folder" / "demo.png"));
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_FALSE(RenderSceneToPng(*engine, 0, 64, dir / "empty.png"));
}

}  // namespace
}  // namespace gf
