// The exempt-link list against a loopback portal: kept in its store across
// runs, retried on the 15-second rhythm, each try given 10 seconds.
#include "AdFixture.h"

#include "support/AdPortal.h"

#include <filesystem>
#include <unistd.h>

namespace {

struct ExemptList : AdFixture {
    testsupport::AdPortal portal;
    void SetUp() override
    {
        AdFixture::SetUp();
        // A non-empty storeDir makes env() open stores on disk instead of in memory. Process id
        // and test name keep concurrent runs apart.
        storeDir = testing::TempDir() + "ad_ng_" + std::to_string(::getpid()) + "_" +
                   testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(storeDir);
    }
    // Each call stands for a new program run: a new list over the same store directory.
    std::unique_ptr<AD_NG> run(const std::string& url = {})
    {
        return std::make_unique<AD_NG>(url.empty() ? portal.url("/api_v1/ad_ng_list.php") : url, env());
    }
    using List = std::vector<std::string>;
};

} // namespace

TEST_F(ExemptList, TheListOfAnEarlierRunServesUntilANewReplyArrives)
{
    portal.setNgList(" itunes.example\r\nplay.example \r\n\r\nadnet\n");
    {
        auto list = run();
        EXPECT_TRUE(list->get_ng_list().empty()) << "the empty default until the portal answers";
        pump();
        // The reply is trimmed as a whole and then split, so the inner blank line and the space
        // after "play.example" survive.
        EXPECT_EQ(list->get_ng_list(), (List{"itunes.example", "play.example ", "", "adnet"}));
    }
    EXPECT_EQ(portal.count("/api_v1/ad_ng_list.php?xram="), 1);

    // The next run: the portal fails, then answers empty.
    portal.setNgList("", 500);
    auto again = run();
    EXPECT_EQ(again->get_ng_list().size(), 4u) << "read from the store before any reply";
    pump();
    EXPECT_EQ(again->get_ng_list().size(), 4u) << "an error page is not a list";
    portal.setNgList("   \r\n");
    // The manual clock fires the retry first; pump() then carries its request in real time.
    seconds(15);
    pump();
    // One request from the first run, the one answered with 500, and the retry at 15 seconds.
    EXPECT_EQ(portal.count("/api_v1/ad_ng_list.php"), 3);
    EXPECT_EQ(again->get_ng_list().size(), 4u) << "an empty reply keeps the list";
    seconds(60);
    pump();
    EXPECT_EQ(portal.count("/api_v1/ad_ng_list.php"), 3) << "a reply ends the fetching";

    // Written through: a fresh store of that name reads it.
    EXPECT_EQ(plat::StoreDirectory(storeDir).open("ng_ad_string")->get("ngArray")->asArray().size(), 4u);
}

TEST_F(ExemptList, FailedTriesComeEveryFifteenSecondsEachGivenTen)
{
    // pump() is never called here, so the manual clock alone decides when a try ends.
    testsupport::LoopbackServer hanging;
    auto list = run(hanging.url("/hang"));
    EXPECT_TRUE(list->fetching());
    seconds(9);
    EXPECT_TRUE(list->fetching());
    seconds(1);
    EXPECT_FALSE(list->fetching()) << "10 seconds: the try is given up";
    EXPECT_EQ(http.inFlight(), 0u);
    // The first try fails at 10 seconds and the second starts at 25. That one fails at 35, yet the
    // third starts at 40: later tries keep to the 15-second beat and do not wait 15 seconds after
    // each failure.
    seconds(14);
    EXPECT_FALSE(list->fetching());
    seconds(1);
    EXPECT_TRUE(list->fetching()) << "15 seconds after the first failure";
    seconds(10);
    EXPECT_FALSE(list->fetching());
    seconds(5);
    EXPECT_TRUE(list->fetching()) << "on the 15-second rhythm";
    list = nullptr;
    EXPECT_EQ(http.inFlight(), 0u) << "a list that goes takes its request with it";
}
