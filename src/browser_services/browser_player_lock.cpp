#include "browser_services/browser_player_lock.h"

#include <emscripten.h>

#include <string>

namespace gf {

namespace {

class BrowserPlayerLock final : public IPlayerLock {
public:
    State Take() override {
        // The page's Module.glyphfieldTabLock: true (held), false (another tab), unset (no Web Locks).
        // clang-format off (JavaScript: it would split "!==")
        const int answer = MAIN_THREAD_EM_ASM_INT({
            if (typeof Module.glyphfieldTabLock != 'boolean') return -1;
            return Module.glyphfieldTabLock ? 1 : 0;
        });
        // clang-format on
        if (answer == 1) {
            _detail.clear();
            return State::Held;
        }
        if (answer == 0) {
            _detail = "another tab of this page holds the browser's lock on the game's data";
            return State::Elsewhere;
        }
        _detail = "this browser has no Web Locks";
        return State::Unknown;
    }

    const std::string& Detail() const override { return _detail; }

private:
    std::string _detail;
};

}  // namespace

std::unique_ptr<IPlayerLock> MakeBrowserPlayerLock() {
    return std::make_unique<BrowserPlayerLock>();
}

}  // namespace gf
