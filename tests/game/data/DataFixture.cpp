/*
 * Builds a complete set of content in memory, loads the shipped one from the source tree, and
 * provides throwaway folders for stores. In the built set a record is a line of comma-separated
 * cells, and the lines are joined with carriage returns before being stored under the field name.
 * One list of lines is reused from table to table, so it has to be cleared or reassigned before
 * the next one is filled. Several values are tied together across tables, such as materials to
 * locations and orders to steps, and the start-up checks compare them, so they need changing
 * together.
 */
#include "DataFixture.h"

#include <atomic>
#include <unistd.h>

namespace fixture {

// The separator goes before each line but the first, so the text does not end in one. An empty
// list and a single empty line both give "".
std::string lines(const std::vector<std::string>& ls)
{
    std::string out;
    for (size_t i = 0; i < ls.size(); ++i) {
        if (i) out += '\r';
        out += ls[i];
    }
    return out;
}

namespace {

std::string n(int v) { return std::to_string(v); }

// Writes eleven cells per row and leaves out the twelfth, the effect, so no ambient loop is ever
// started and the loop check has nothing to report.
std::string script(const std::string& who, int rows)
{
    std::vector<std::string> ls;
    for (int r = 1; r <= rows; ++r) ls.push_back(n(r) + "," + who + ",台詞" + n(r) + ",1,1,wellbgm,0,0,1,0,1");
    return lines(ls);
}

} // namespace

MasterTexts texts()
{
    MasterTexts t;
    std::vector<std::string> ls = {"0,名前,説明,産地,冷却秒数"};
    // Three materials per location: (k - 1) / 3 + 1 gives 1 for k = 1 to 3, 2 for k = 4 and 10 for
    // k = 30.
    for (int k = 1; k <= 30; ++k) ls.push_back(n(k) + ",素材" + n(k) + ",説明" + n(k) + "," + n((k - 1) / 3 + 1) + "," + n(60 * k));
    t.set("sozaiMasta", lines(ls));

    ls.clear();
    for (int o = 1; o <= 33; ++o) {
        // Order 4 gets base 3 and so materials 4, 5 and 6. Order 5 starts again at 1.
        int base = (o - 1) % 4; // materials base+1..base+3, all from locations 1 and 2
        int clears = o == 32 ? 1 : o == 33 ? 2 : 0;
        int must = o == 33 ? 32 : 0;
        ls.push_back(n(o) + ",依頼" + n(o) + ",内容" + n(o) + "," + n(base + 1) + ",1," + n(base + 2) + ",2," + n(base + 3) + ",3," +
                     n(clears) + "," + n(must) + "," + n(o % 24) + "," + n(o % 60));
    }
    t.set("ordermasta", lines(ls));

    ls.clear();
    // The same grouping of materials seen from the location: location 4 lists 10, 11 and 12. It
    // must agree with the home written in sozaiMasta.
    for (int a = 1; a <= 10; ++a)
        ls.push_back(n(a) + ",場所" + n(a) + ",説明" + n(a) + "," + n(3 * a - 2) + "," + n(3 * a - 1) + "," + n(3 * a));
    t.set("locateDataMasta", lines(ls));

    ls.clear();
    for (int s = 1; s <= 11; ++s) ls.push_back(n(s) + "," + n(3 * s - 2) + "," + n(3 * s - 1) + "," + n(3 * s));
    t.set("storyOrderMasta", lines(ls));

    ls = {"1,OR,0", "2,OR,0"};
    for (int a = 3; a <= 9; ++a) {
        // Location 3 takes the orders of step 1, which are 1 to 3, and location 9 those of step 7,
        // which are 19 to 21.
        int s = a - 2;
        ls.push_back(n(a) + ",OR," + n(3 * s - 2) + "," + n(3 * s - 1) + "," + n(3 * s));
    }
    ls.push_back("10,AND,25,28");
    t.set("unlockMasta", lines(ls));

    ls.clear();
    for (int m = 1; m <= 14; ++m) ls.push_back(n(m) + ",日付" + n(m) + ",曜" + n(m) + ",時刻" + n(m) + ",題" + n(m));
    t.set("mainStoryTitleMasta", lines(ls));

    ls.clear();
    for (int k = 1; k <= 20; ++k) {
        // Where a place from 1 to 9 is set, it is k - 10. The start-up check ties these phenomena
        // to their places, and moving 11 to place 2, for example, is refused.
        int place = 0;
        switch (k) {
        case 4: place = 100; break;
        case 11: place = 1; break;
        case 12: place = 2; break;
        case 13: place = 3; break;
        case 14: place = 4; break;
        case 16: place = 6; break;
        case 18: place = 8; break;
        case 19: place = 9; break;
        default: break;
        }
        ls.push_back(n(k) + ",怪奇" + n(k) + "," + n(place) + ",説明" + n(k) + ",0,0,0,条件" + n(k));
    }
    t.set("kaikiMasta", lines(ls));

    ls.clear();
    for (int a = 1; a <= 10; ++a) ls.push_back(n(a) + ",場所" + n(a) + ",レベル2の独白" + n(a) + ",レベル3の独白" + n(a) + ",10,30");
    t.set("LocationLvTableMasta", lines(ls));

    ls.clear();
    for (int a = 1; a <= 10; ++a) ls.push_back(n(a) + ",場所" + n(a) + ",村人" + n(a) + ",ヒント" + n(a));
    t.set("hintMasta", lines(ls));

    t.set("talkFile1", script("井戸", 3));
    for (int m = 1; m <= 14; ++m) t.set("storyMasta" + n(m), script("NONE", 3));
    // Six rows instead of three, because order story 6 is checked for having a row 6.
    for (int o = 1; o <= 33; ++o) t.set("SideStoryMasta" + n(o), script("僕", 6));
    for (int o = 1; o <= 33; ++o) t.set("wishTalkMasta" + n(o), script("井戸", 3));
    return t;
}

MasterTexts shippedTexts() { return MasterTexts::loadDirectory(std::string(WELL_SOURCE_DIR) + "/assets/content"); }

TempDir::TempDir()
{
    // The process id keeps parallel test runs apart, and the counter keeps folders apart within
    // one run.
    static std::atomic<int> counter{0};
    m_path = std::filesystem::temp_directory_path() /
             ("well-data-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A folder left by an earlier process with the same id would otherwise bring its old stores
    // into the test.
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir()
{
    // With an error code the removal reports failure without throwing, which matters because an
    // exception leaving a destructor ends the program.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::unique_ptr<plat::PersistentStore> TempDir::openStore(const std::string& name) const
{
    return plat::StoreDirectory(m_path.string()).open(name);
}

} // namespace fixture
