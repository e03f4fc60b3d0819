/*
 * Checks plat's key-value store from end to end: values set in a store, flushed to a file and read
 * back through a newly opened store, plus the text codec that carries arrays. Most tests work in
 * their own TempDir and open stores by name through StoreDirectory, so "omu" lives in omu.db
 * there. The damage tests plant a bad file before opening, capture stderr around the open, then
 * look for a kept copy and a store that still works. SQLite is called directly just to build
 * database files that the store has to reject.
 */
#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/store/PersistentStore.h"
#include "platform/store/StoreCodec.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

namespace fs = std::filesystem;
using testsupport::TempDir;
using plat::StoreDirectory;
using plat::StoreValue;

namespace {

std::string readFile(const fs::path& p)
{
    // Binary mode keeps each byte as it is, so a kept copy can be compared exactly with the
    // damaged file. A file that cannot be opened reads as an empty string.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& p, const std::string& bytes)
{
    // The stream closes when the function returns, so the bytes have left its buffer before a test
    // opens a store on the file.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<fs::path> brokenCopies(const fs::path& dir, const std::string& file)
{
    // rfind with position 0 matches only at the start of a name, so omu.db itself is not counted.
    // A copy's "-wal" companion is skipped, which leaves one entry for each damaged file.
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(file + ".broken-", 0) == 0 && e.path().filename().string().find("-wal") == std::string::npos)
            out.push_back(e.path());
    return out;
}

// NaN never equals itself; a round trip must still keep it a real NaN.
bool sameValue(const StoreValue& a, const StoreValue& b)
{
    // A NaN on the left is settled here; a NaN on the right alone falls through to the plain
    // comparison at the end.
    if (a.isNumber() && b.isNumber() && std::isnan(a.asNumber())) return std::isnan(b.asNumber());
    if (a.isArray() && b.isArray()) {
        if (a.asArray().size() != b.asArray().size()) return false;
        // Elements are compared through this function rather than with ==, so a NaN inside a
        // nested array gets the same treatment. The size check above keeps the index valid for
        // both arrays.
        for (size_t i = 0; i < a.asArray().size(); ++i)
            if (!sameValue(a.asArray()[i], b.asArray()[i])) return false;
        return true;
    }
    return a == b;
}

} // namespace

TEST(StoreRoundTrip, EveryTypeComesBackAsItWent)
{
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { const char* key; StoreValue value; };
    // Keys must stay distinct, because the number of keys read back is compared with the number of
    // cases. The largest int64 has no exact double, so a detour through floating point would
    // change it, and 5e-324 is the smallest positive double, lost by any rounding to zero.
    const std::vector<Case> cases = {
        {"zero", 0},
        {"negative", -7},
        {"bigInt", std::numeric_limits<int64_t>::max()},
        {"smallInt", std::numeric_limits<int64_t>::min()},
        {"wholeReal", 1.0},              // stays a real, not an int
        {"fraction", 0.1},
        {"tinyReal", 5e-324},
        {"breakTimeMs", 1'767'225'600'123.0},
        {"nan", nan},
        {"inf", inf},
        {"minusInf", -inf},
        {"emptyText", ""},
        {"japanese", "霞野の祠･･･。"},
        {"escapes", "quote\" back\\ nl\n cr\r tab\t ctl\x01 end"},
        {"numericText", "42"},           // a text, though it reads as 42
        {"emptyArray", StoreValue::Array{}},
        {"ints", StoreValue::ints({0, 1, -2, 999, 9999})},
        {"mixed", StoreValue::Array{1, 2.0, "three", nan, -inf, StoreValue::Array{}}},
        {"nested", StoreValue::Array{StoreValue::Array{0.0, 1.5e12, 0.0, 3.0}, StoreValue::Array{StoreValue::Array{"deep"}}}},
        {"texts", StoreValue::Array{"a,b", "[x]", "\"q\"", "改行\r\n", ""}},
    };

    TempDir dir;
    {
        auto store = StoreDirectory(dir.path.string()).open("omu");
        for (auto& c : cases) store->set(c.key, c.value);
        ASSERT_TRUE(store->flush());
    }
    // The writing store went out of scope with the block above, so these values have to come from
    // the file.
    auto store = StoreDirectory(dir.path.string()).open("omu");
    EXPECT_EQ(store->snapshot().size(), cases.size());
    for (auto& c : cases) {
        auto got = store->get(c.key);
        // Stops the test here on a missing key, since the lines below dereference the result.
        ASSERT_TRUE(got) << c.key;
        EXPECT_TRUE(sameValue(c.value, *got)) << c.key << ": " << plat::encodeStoreValue(*got);
        // The kinds are checked apart from the values, so 1.0 coming back as the int 1, or the
        // text "42" as a number, fails whatever == makes of the pair.
        EXPECT_EQ(c.value.isInt(), got->isInt()) << c.key;
        EXPECT_EQ(c.value.isNumber(), got->isNumber()) << c.key;
        EXPECT_EQ(c.value.isText(), got->isText()) << c.key;
    }
}

TEST(StoreRoundTrip, TypedReadsConvertLikeTheRuntime)
{
    auto store = StoreDirectory::memory("m");
    store->set("int", 5);
    store->set("real", 3.9);
    store->set("negReal", -3.9);
    store->set("nan", std::nan(""));
    store->set("text", "12");
    store->set("word", "abc");
    store->set("arr", StoreValue::Array{1, 2.7, "x", "8"});
    struct Case { const char* key; int64_t asInt; double asNumber; };
    // The fallback passed below is -1. Reals are cut toward zero, so -3.9 gives -3 and not -4, and
    // the text "12" reads as a number. A word, an array and a missing key all give the fallback.
    const Case cases[] = {
        {"int", 5, 5}, {"real", 3, 3.9}, {"negReal", -3, -3.9}, {"text", 12, 12},
        {"word", -1, -1}, {"arr", -1, -1}, {"missing", -1, -1},
    };
    for (auto& c : cases) {
        EXPECT_EQ(store->getInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(store->getNumber(c.key, -1), c.asNumber) << c.key;
    }
    // NaN has no integer value, so the int read returns the fallback while the number read passes
    // the NaN on.
    EXPECT_EQ(store->getInt("nan", -1), -1);
    EXPECT_TRUE(std::isnan(store->getNumber("nan")));
    // Elements convert one by one: 2.7 is cut to 2, "8" is parsed, and "x" becomes 0 instead of
    // being dropped, so positions in the list are kept.
    EXPECT_EQ(store->getInts("arr"), (std::vector<int>{1, 2, 0, 8}));
    EXPECT_TRUE(store->getInts("int").empty());
    EXPECT_EQ(store->getText("int"), "5");
    EXPECT_EQ(store->getText("arr", "fb"), "fb");
}

TEST(StoreFlush, WritesTheWholeRecordAndOnlyOnFlush)
{
    TempDir dir;
    StoreDirectory sd(dir.path.string());
    {
        auto s = sd.open("omu");
        s->set("a", 1);
        s->set("b", 2);
        ASSERT_TRUE(s->flush());
        // The second flush has to drop "a", keep the untouched "b" and add "c", which shows that
        // the file matches the store's whole content and does not just gain keys.
        s->remove("a");
        s->set("c", 3);
        ASSERT_TRUE(s->flush());
        // The store is destroyed right after this without a flush; the check below that the key is
        // absent shows that destruction does not save.
        s->set("unflushed", 4);
    }
    auto s = sd.open("omu");
    EXPECT_FALSE(s->has("a"));   // removed keys are gone from the file
    EXPECT_EQ(s->getInt("b"), 2);
    EXPECT_EQ(s->getInt("c"), 3);
    EXPECT_FALSE(s->has("unflushed"));
    // An empty record is saved like any other: the next open finds no keys, yet omu.db stays on
    // disk.
    s->clear();
    ASSERT_TRUE(s->flush());
    EXPECT_TRUE(sd.open("omu")->snapshot().empty());
    EXPECT_TRUE(fs::exists(dir.path / "omu.db"));
}

TEST(StoreFlush, NamedStoresAreSeparateFiles)
{
    TempDir dir;
    StoreDirectory sd(dir.path.string());
    auto a = sd.open("omu");
    auto b = sd.open("ng_ad_string");
    // Both stores use the same key with values of different types, so a leak from one file into
    // the other would show.
    a->set("k", 1);
    b->set("k", StoreValue::Array{"x"});
    ASSERT_TRUE(a->flush());
    ASSERT_TRUE(b->flush());
    EXPECT_EQ(sd.open("omu")->getInt("k"), 1);
    EXPECT_EQ(sd.open("ng_ad_string")->get("k")->asArray().at(0).asText(), "x");
    // A name that would lead out of the folder, or an empty one, is a caller's mistake and throws,
    // unlike a damaged file, which is handled without an exception.
    EXPECT_THROW(sd.open("../escape"), plat::DeveloperError);
    EXPECT_THROW(sd.open(""), plat::DeveloperError);
}

// A second store on a file another one holds open (a test reading back what
// was saved, the game started twice in one process): the file is locked to the
// first one's connection, which the second one uses, under any spelling of the path.
TEST(StoreFlush, ASecondStoreOnAnOpenFileReadsTheSaveAndSavesThroughTheSameConnection)
{
    TempDir dir;
    auto first = StoreDirectory(dir.path.string()).open("omu");
    first->set("a", 1);
    ASSERT_TRUE(first->flush());
    first->set("unsaved", 2);

    // Capture runs until the second store is gone, so a complaint from its open, its flush or its
    // close fails the empty check.
    testing::internal::CaptureStderr();
    // The added "." spells the same folder in another way, so matching on the raw path string
    // would miss that the file is already open.
    auto second = StoreDirectory((dir.path / ".").string()).open("omu");
    EXPECT_EQ(second->getInt("a"), 1);
    EXPECT_FALSE(second->has("unsaved")) << "what is on disk, not the first store's memory";
    second->set("b", 3);
    EXPECT_TRUE(second->flush());
    second.reset();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(StoreDirectory(dir.path.string()).open("omu")->getInt("b"), 3);

    // The first store still holds a=1 and unsaved=2 and has never seen "b". Its flush replaces the
    // record {a, b} with {a, unsaved}, so the second store's key is gone afterwards.
    EXPECT_TRUE(first->flush()) << "the connection outlives the second store";
    first.reset();
    auto after = StoreDirectory(dir.path.string()).open("omu");
    EXPECT_EQ(after->getInt("unsaved"), 2) << "the last save is the file's";
    EXPECT_FALSE(after->has("b"));
}

TEST(StoreDirectoryDefaults, DataDirFollowsXdgThenHome)
{
    // The environment belongs to the whole process, so the values are put back at the end. They
    // are copied into strings because setenv may invalidate the pointers getenv returned.
    std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_DATA_HOME", "/x/data", 1);
    EXPECT_EQ(StoreDirectory::defaultDataDir(), "/x/data/well");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(StoreDirectory::defaultDataDir(), "/home/p/.local/share/well");
    EXPECT_EQ(StoreDirectory().path(), "/home/p/.local/share/well");
    if (oldXdg.empty()) unsetenv("XDG_DATA_HOME"); else setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    setenv("HOME", oldHome.c_str(), 1);
}

// A file that cannot be read as a store is kept aside, byte for byte, and the
// store starts empty and usable.
TEST(StoreDamage, UnreadableFilesAreKeptAsideAndTheStoreStartsEmpty)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    // Runs raw SQL to make files that are sound SQLite databases but not acceptable stores. The
    // handle is closed before the store opens the file, so it holds no lock on it.
    auto sqlite = [](const fs::path& p, const char* sql) {
        sqlite3* db = nullptr;
        sqlite3_open(p.c_str(), &db);
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    const Case cases[] = {
        {"garbage bytes", [](const fs::path& p) { writeFile(p, std::string(5000, 'x') + "not a database"); }},
        {"zero bytes beside a log", [](const fs::path& p) {
             // An empty main file alone counts as a new store, as a later test shows; the log
             // beside it is what makes this case damage.
             writeFile(p, "");
             writeFile(p.string() + "-wal", std::string(4000, 'w'));
         }},
        {"other database", [&](const fs::path& p) { sqlite(p, "CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES('mine');"); }},
        {"newer format", [&](const fs::path& p) { sqlite(p, "CREATE TABLE record(key TEXT PRIMARY KEY, kind INTEGER, value); PRAGMA user_version=7;"); }},
        {"bad array text", [&](const fs::path& p) {
             // The table and version are accepted ones here, and just the array text is cut short.
             // One unreadable value is enough for the whole file to be set aside.
             sqlite(p, "CREATE TABLE record(key TEXT PRIMARY KEY, kind INTEGER, value); PRAGMA user_version=1;"
                       "INSERT INTO record VALUES('sozai_stocks', 3, '[1,2,');");
         }},
        {"truncated", [](const fs::path& p) {
             {
                 // The inner block destroys the store before its file is read and cut. Forty
                 // arrays of 400 numbers make the file big enough for the cut half to hold real
                 // data.
                 auto s = StoreDirectory(p.parent_path().string()).open("omu");
                 for (int k = 0; k < 40; ++k) s->set("key" + std::to_string(k), StoreValue::ints(std::vector<int>(400, k)));
                 s->flush();
             }
             std::string bytes = readFile(p);
             writeFile(p, bytes.substr(0, bytes.size() / 2));
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::path file = dir.path / "omu.db";
        c.damage(file);
        // Read before the open, which moves the damaged file to its new name.
        std::string original = readFile(file);

        testing::internal::CaptureStderr();
        auto s = StoreDirectory(dir.path.string()).open("omu");
        std::string err = testing::internal::GetCapturedStderr();

        EXPECT_TRUE(s->snapshot().empty());
        auto kept = brokenCopies(dir.path, "omu.db");
        ASSERT_EQ(kept.size(), 1u);
        // Comparing inside EXPECT_TRUE keeps a failure from printing thousands of raw bytes.
        EXPECT_TRUE(readFile(kept[0]) == original) << "the kept copy differs from the damaged file";
        // The message must name both the damaged file and the kept copy, so the player can find
        // the old data.
        EXPECT_NE(err.find("omu.db"), std::string::npos) << err;
        EXPECT_NE(err.find(kept[0].filename().string()), std::string::npos) << err;

        // Flushing and reopening proves that the replacement store is backed by a file again and
        // not just held in memory.
        s->set("ini", 1);
        EXPECT_TRUE(s->flush());
        s.reset();
        EXPECT_EQ(StoreDirectory(dir.path.string()).open("omu")->getInt("ini"), 0 + 1);
    }
}

// A start killed before its first write leaves a zero-byte file: nothing to
// keep, and nothing to tell the player about.
TEST(StoreDamage, AZeroByteFileFromAKilledFirstStartOpensAsANewStore)
{
    TempDir dir;
    writeFile(dir.path / "push.db", "");
    testing::internal::CaptureStderr();
    auto s = StoreDirectory(dir.path.string()).open("push");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(s->snapshot().empty());
    EXPECT_EQ(err, "");
    EXPECT_TRUE(brokenCopies(dir.path, "push.db").empty());

    s->set("token", "abc");
    EXPECT_TRUE(s->flush());
    s.reset();
    EXPECT_EQ(StoreDirectory(dir.path.string()).open("push")->getText("token"), "abc");
}

TEST(StoreDamage, SecondDamageInTheSameSecondGetsItsOwnName)
{
    // Nothing advances this clock, so both copies are made at the same time and a name built from
    // the time alone would collide.
    plat::ManualClock clk;
    plat::setClock(&clk);
    TempDir dir;
    for (int i = 0; i < 2; ++i) {
        writeFile(dir.path / "omu.db", "junk " + std::to_string(i) + std::string(4000, '#'));
        testing::internal::CaptureStderr();
        // The returned store is a temporary and is gone by the end of the statement, so the next
        // round overwrites a file that no store here holds.
        StoreDirectory(dir.path.string()).open("omu");
        testing::internal::GetCapturedStderr();
    }
    // Detaches the clock before the local object it points to is destroyed.
    plat::setClock(nullptr);
    EXPECT_EQ(brokenCopies(dir.path, "omu.db").size(), 2u);
}

TEST(StoreDamage, UnusableDirectoryKeepsTheStoreInMemoryWithoutCrashing)
{
    TempDir dir;
    // A regular file stands where a parent folder is needed, so the folder cannot be made whatever
    // rights the test runs with.
    writeFile(dir.path / "file", "x");
    testing::internal::CaptureStderr();
    auto s = StoreDirectory((dir.path / "file" / "sub").string()).open("omu");
    s->set("a", 1);
    // The failed save is reported through the return value, and the value set before it stays
    // readable in memory.
    bool flushed = s->flush();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(flushed);
    EXPECT_EQ(s->getInt("a"), 1);
    EXPECT_NE(err.find("omu"), std::string::npos);
}

TEST(StoreCodec, RejectsDamagedTextWithAReason)
{
    const char* bad[] = {"", "[", "[1,]", "[1 2]", "\"open", "[\"\\q\"]", "[1]x", "1.2.3", "[tru]"};
    for (const char* t : bad) {
        std::string why;
        EXPECT_FALSE(plat::decodeStoreValue(t, &why)) << t;
        EXPECT_FALSE(why.empty()) << t;
    }
    // These 200 nested arrays are closed properly, so depth is the one thing left to reject them
    // for.
    std::string deep(200, '[');
    EXPECT_FALSE(plat::decodeStoreValue(deep + std::string(200, ']')));
    EXPECT_EQ(plat::encodeStoreValue(StoreValue::Array{1, 1.0, "\\u00e9"}), "[1,1.0,\"\\\\u00e9\"]");
    EXPECT_EQ(plat::decodeStoreValue("[\"\\u00e9\"]")->asArray()[0].asText(), "é");
}

// Array texts written by any version of the game read back to the same values.
TEST(StoreCodec, StoredTextsReadAsTheyAlwaysDid)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { const char* text; StoreValue want; };
    // The decoder has to accept more than the encoder writes, such as blanks between elements, an
    // escaped slash or a capital E in an exponent.
    const Case cases[] = {
        {"[]", StoreValue::Array{}},
        {"[0,-7,9223372036854775807,-9223372036854775808]",
         StoreValue::Array{0, -7, std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()}},
        {"[9223372036854775808]", StoreValue::Array{9223372036854775808.0}}, // beyond an int: a real
        {"[1.0,0.10000000000000001,1e+300,-2.5E-3,5e-324]", StoreValue::Array{1.0, 0.1, 1e300, -2.5e-3, 5e-324}},
        {"[NaN,Infinity,-Infinity]", StoreValue::Array{std::nan(""), inf, -inf}},
        {" [ 1 ,\n\t[ \"a\" ] ] ", StoreValue::Array{1, StoreValue::Array{"a"}}},
        {"[\"q\\\" b\\\\ s\\/ n\\n r\\r t\\t b\\b f\\f c\\u0001 \\u00e9\\u3042\"]",
         StoreValue::Array{"q\" b\\ s/ n\n r\r t\t b\b f\f c\x01 é\xe3\x81\x82"}},
        {"[\"NaN\",\"-Infinity\"]", StoreValue::Array{"NaN", "-Infinity"}}, // words inside texts stay texts
        {"[\"\\ud83d\\ude00\"]", StoreValue::Array{"\xf0\x9f\x98\x80"}},       // an escaped surrogate pair: one code point
    };
    for (const Case& c : cases) {
        std::string why;
        auto got = plat::decodeStoreValue(c.text, &why);
        ASSERT_TRUE(got) << c.text << ": " << why;
        EXPECT_TRUE(sameValue(*got, c.want)) << c.text << " read as " << plat::encodeStoreValue(*got);
        // Writing the value again need not give the same text, just the same value: the spaced-out
        // case comes back as [1,["a"]].
        EXPECT_TRUE(sameValue(*plat::decodeStoreValue(plat::encodeStoreValue(*got)), *got)) << c.text;
    }
    // Whole reals keep their ".0" so that they do not read back as ints, and the special words
    // stand without quotes, which sets them apart from texts such as "NaN".
    EXPECT_EQ(plat::encodeStoreValue(StoreValue::Array{std::nan(""), inf, -inf, 2.0, 1e300}), "[NaN,Infinity,-Infinity,2.0,1e+300]");
}

TEST(StoreCodec, LoneSurrogatesWordsAndObjectsAreDamage)
{
    // Half of a surrogate pair is no character, so it is refused from either side. 1e999 is too
    // large for a double and must fail rather than turn into Infinity.
    const char* bad[] = {"[\"\\ud83d\"]", "[\"\\ude00\"]", "[\"\\ud83d x\"]", "[null]", "[true]", "[false]",
                         "[nan]", "[NaNa]", "[-NaN]", "[+Infinity]", "{\"a\":1}", "[\"\xff\"]", "[1e999]"};
    for (const char* t : bad) {
        std::string why;
        EXPECT_FALSE(plat::decodeStoreValue(t, &why)) << t;
        EXPECT_FALSE(why.empty()) << t;
    }
    // Bytes that are not UTF-8 are written as U+FFFD, so what is written can always be read.
    auto back = plat::decodeStoreValue(plat::encodeStoreValue(StoreValue::Array{"a\xff" "b"}));
    ASSERT_TRUE(back);
    // One bad byte becomes the three bytes of U+FFFD. The literals are split because "b" is a hex
    // digit and would otherwise be read as part of the escape before it.
    EXPECT_EQ(back->asArray()[0].asText(), "a\xef\xbf\xbd" "b");
}
