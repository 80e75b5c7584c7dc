// The game's build alone: a tree configures without the developers' packages (no test frameworks, no
// SDL2_image, no benchmark library, no JDK), says what it leaves out, and still has the game to build.
#include <string>
#include <vector>

#include "tests/packaging/PackagingTestSupport.h"

namespace {

namespace fs = std::filesystem;
using packaging_test::runTool;
using packaging_test::ToolRun;

/** A pkg-config folder holding every module of the system's but `hidden`. */
fs::path pkgConfigWithout(const fs::path& folder, const std::string& hidden) {
    // Links rather than copies are gathered here, so the system's own folders stay as they are and
    // only the view of them changes.
    const fs::path modules = folder / "pkgconfig";
    fs::create_directories(modules);
    // pc_path is pkg-config's built-in search path, folders joined by colons. Only the first
    // output line is split, so "/a:/b\n" gives "/a" and "/b" without the newline.
    const ToolRun searched = runTool({"pkg-config", "--variable", "pc_path", "pkg-config"}, folder);
    std::istringstream path(searched.out.substr(0, searched.out.find('\n')));
    for (std::string dir; std::getline(path, dir, ':');) {
        // With an error code, a listed folder that does not exist yields an empty iteration
        // instead of an exception.
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
            const fs::path name = entry.path().filename();
            // The first folder holding a module wins, as in pkg-config's own search order. Without
            // the exists check, a module found in two folders would make create_symlink throw.
            if (name.extension() == ".pc" && name != hidden + ".pc" && !fs::exists(modules / name))
                fs::create_symlink(entry.path(), modules / name);
        }
    }
    return modules;
}

TEST(PlayerBuild, ConfiguresWithoutTheDevelopersPackagesAndKeepsTheGame) {
    scenario::TempFolder folder("zantic-player-build");
    const fs::path modules = pkgConfigWithout(folder.path(), "SDL2_image");
    // If pkg-config failed or listed nothing, the module folder would be empty and configuring
    // would fail for a reason unrelated to this test.
    ASSERT_TRUE(fs::exists(modules / "sdl2.pc")) << "no pkg-config module of SDL2 was found to keep";
    const fs::path tree = folder.path() / "build";
    // PKG_CONFIG_LIBDIR replaces the built-in search path, and PKG_CONFIG_PATH is emptied because
    // it is searched as well and could bring the hidden module back. The DISABLE switches make
    // find_package report those packages as not found, and the JDK path names a folder that is
    // never created.
    const ToolRun configure =
        runTool({"cmake", "-S", ZANTIC_SOURCE_DIR, "-B", tree.string(), "-DCMAKE_BUILD_TYPE=Release",
                 "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON", "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON",
                 "-DZANTIC_JAVA_HOME=" + (folder.path() / "no-jdk").string()},
                folder.path(), {"PKG_CONFIG_LIBDIR=" + modules.string(), "PKG_CONFIG_PATH="}, {}, 300);
    ASSERT_EQ(configure.status, 0) << configure.output();
    for (const char* part :
         {"ZANTIC_TESTS: not built", "ZANTIC_BENCHMARKS: not built", "ZANTIC_JNI: not built"})
        EXPECT_NE(configure.out.find(part), std::string::npos) << part << "\n" << configure.out;

    const ToolRun targets = runTool({"cmake", "--build", tree.string(), "--target", "help"}, folder.path());
    // The help target lists the targets without building them, one "... name" per line with
    // Makefiles. The newline in the pattern keeps a longer name that starts with zantic from
    // matching, and this check also fails on empty output, which the next one would accept.
    EXPECT_NE(targets.out.find("... zantic\n"), std::string::npos) << targets.out;
    EXPECT_EQ(targets.out.find("test_"), std::string::npos) << targets.out;
}

}  // namespace
