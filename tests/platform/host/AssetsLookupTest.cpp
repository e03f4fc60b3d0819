// Where a program finds its assets when none is named: the environment's
// folder, beside the program, the installed share folder relative to it, each
// data dir's well/assets, and the source tree only for a program in its build.
#include "platform/host/HostAssets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

struct Tree {
    fs::path root;
    Tree()
    {
        char tmpl[] = "/tmp/well-assets-XXXXXX";
        root = mkdtemp(tmpl);
    }
    ~Tree() { fs::remove_all(root); }
    /** An assets folder at root/rel (with an art folder, as a real one has). */
    fs::path assets(const std::string& rel)
    {
        fs::create_directories(root / rel / "art");
        return root / rel;
    }
};

} // namespace

TEST(AssetsLookup, TheFirstPlaceHoldingAssetsWins)
{
    Tree t;
    fs::create_directories(t.root / "prefix/bin");
    fs::create_directories(t.root / "build");
    fs::create_directories(t.root / "empty/well/assets"); // no art or sounds: not an assets folder
    plat::AssetsSearch s;
    s.programDir = t.root / "prefix/bin";
    s.installedRelative = "../share/well/assets";
    s.xdgDataDirs = (t.root / "empty").string() + ":relative/ignored:" + (t.root / "data").string();
    s.sourceAssets = t.root / "src/assets";
    s.buildDir = t.root / "build";

    EXPECT_EQ(plat::findAssetsDir(s), fs::path()) << "nothing exists yet";
    t.assets("src/assets");
    EXPECT_EQ(plat::findAssetsDir(s), fs::path()) << "an installed program never reads the source tree";
    s.programDir = t.root / "build";
    EXPECT_EQ(plat::findAssetsDir(s), t.root / "src/assets") << "a program in its build does";
    s.programDir = t.root / "prefix/bin";
    EXPECT_EQ(plat::findAssetsDir(s), fs::path());

    t.assets("data/well/assets");
    EXPECT_EQ(plat::findAssetsDir(s), t.root / "data/well/assets");
    t.assets("prefix/share/well/assets");
    EXPECT_EQ(plat::findAssetsDir(s), t.root / "prefix/share/well/assets");
    t.assets("prefix/bin/assets");
    EXPECT_EQ(plat::findAssetsDir(s), t.root / "prefix/bin/assets");
    s.environment = t.assets("chosen").string();
    EXPECT_EQ(plat::findAssetsDir(s), t.root / "chosen");
}

TEST(AssetsLookup, DataDirsDefaultToTheStandardOnes)
{
    plat::AssetsSearch s;
    auto c = plat::assetsCandidates(s);
    EXPECT_EQ(c, (std::vector<fs::path>{"/usr/local/share/well/assets", "/usr/share/well/assets"}));
}
