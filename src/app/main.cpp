#include <cstdio>

#include "app/app.h"
#include "app/options.h"

int main(int argc, char** argv) {
    auto parsed = gf::app::ParseOptions(argc, argv);
    if (parsed.exit) {
        std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        std::fputc('\n', parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    gf::app::App app(std::move(parsed.options));
    return app.Run();
}
