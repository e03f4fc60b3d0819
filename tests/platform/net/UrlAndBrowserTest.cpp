/*
 * Checks percent-encoding, the test for web addresses, and the browsers that open them. The
 * encoding and address checks are tables run through plain functions. The last test goes further:
 * it starts a real shell script as the opener and reads back from files what the script received.
 */
#include "platform/net/Browser.h"
#include "platform/net/UrlEncoding.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace plat;
namespace fs = std::filesystem;

TEST(UrlEncoding, EncodesUtf8ByteByByte)
{
    // The column uriComponent is what encodeUriComponent must give, share what escapeUtf8 must
    // give. They part on punctuation: only escapeUtf8 keeps "@" and "/", and only
    // encodeUriComponent keeps "!~'()".
    struct Case { std::string in, uriComponent, share; };
    const Case cases[] = {
        {"abcXYZ019", "abcXYZ019", "abcXYZ019"},
        {" ", "%20", "%20"},
        {"霞", "%E9%9C%9E", "%E9%9C%9E"},
        {"@-_.*+/", "%40-_.*%2B%2F", "@-_.*%2B/"},
        {"a+b", "a%2Bb", "a%2Bb"}, // a form-decoding server would read "+" as a space
        {"!~'()", "!~'()", "%21%7E%27%28%29"},
        {"a&b=c?d#e%", "a%26b%3Dc%3Fd%23e%25", "a%26b%3Dc%3Fd%23e%25"},
        {"line\nnext\r", "line%0Anext%0D", "line%0Anext%0D"},
        {"アプリ→", "%E3%82%A2%E3%83%97%E3%83%AA%E2%86%92", "%E3%82%A2%E3%83%97%E3%83%AA%E2%86%92"},
        {std::string("\xff\0x", 3), "%FF%00x", "%FF%00x"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(encodeUriComponent(c.in), c.uriComponent) << c.in;
        EXPECT_EQ(escapeUtf8(c.in), c.share) << c.in;
        // Holds for bytes that are not valid UTF-8 too: the last row has a lone 0xff and a NUL,
        // and its explicit length 3 keeps the NUL from ending the string.
        EXPECT_EQ(percentDecode(c.uriComponent), c.in);
    }
    // Broken escapes stay as they are: "zz" is not hexadecimal and "%4" lacks its second digit.
    EXPECT_EQ(percentDecode("%zz%4"), "%zz%4");
    EXPECT_EQ(buildQuery({{"registration_id", "ab cd"}, {"app_id", "hf-omu"}, {"apn_div", "production"}}),
              "registration_id=ab%20cd&app_id=hf-omu&apn_div=production");
}

TEST(Browser, OnlyWebAddressesAreOpened)
{
    struct Case { const char* url; bool web; };
    // Shell characters do not make an address unfit, as the third row shows; scheme, host and
    // control characters decide in these rows.
    const Case cases[] = {
        {"http://example.com/", true},
        {"HTTPS://example.com/a?b=c", true},
        {"https://example.com/$(rm -rf ~);`x`|y", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"itms-apps://itunes.example/app", false},
        {"mailto:a@b", false},
        {"http://", false},
        {"http:///path", false},
        {"httpx://example.com", false},
        {" http://example.com", false},
        {"http://example.com/\nsecond", false},
        {"", false},
    };
    RecordingBrowser rec;
    for (auto& c : cases) {
        EXPECT_EQ(isWebUrl(c.url), c.web) << c.url;
        EXPECT_EQ(rec.open(c.url), c.web) << c.url;
    }
    // Every address must land in one of the two lists, with none dropped.
    EXPECT_EQ(rec.opened.size() + rec.refused.size(), std::size(cases));

    SystemBrowser system("/nonexistent/opener");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(system.open("file:///etc/passwd"));
    EXPECT_FALSE(system.open("http://example.com/"));  // the program is missing: reported, not crashed
    testing::internal::GetCapturedStderr();
}

// The opener hands the address to the program as one argument, untouched by any shell.
TEST(Browser, ShellCharactersReachTheProgramAsOneArgument)
{
    // Has to be a writable array, since mkdtemp replaces the X characters in place.
    char tmpl[] = "/tmp/well-browser-XXXXXX";
    fs::path dir = mkdtemp(tmpl);
    fs::path script = dir / "fake-open";
    {
        std::ofstream s(script);
        // Both files are written under temporary names and argc is renamed last, so once argc
        // exists, arg is complete as well. printf adds no newline to the address, while echo ends
        // the count with one.
        s << "#!/bin/sh\n"
          << "printf '%s' \"$1\" > '" << (dir / "arg.tmp").string() << "'\n"
          << "echo $# > '" << (dir / "argc").string() << ".tmp'\n"
          << "mv '" << (dir / "arg.tmp").string() << "' '" << (dir / "arg").string() << "'\n"
          << "mv '" << (dir / "argc").string() << ".tmp' '" << (dir / "argc").string() << "'\n";
    }
    // The block above has closed the stream by now; Linux can refuse to run a file that is still
    // open for writing.
    fs::permissions(script, fs::perms::owner_all);
    std::string pwned = (dir / "pwned").string();
    // Each separator, substitution, pipe and redirection here would create the pwned file if a
    // shell read it, and the spaces and "*" would change the argument count.
    std::string url = "https://example.com/share?in_msg=a b;touch " + pwned + "&x=$(touch " + pwned + ")`touch " + pwned +
                      "`|tee " + pwned + " 'q' \"dq\" >" + pwned + " *";

    SystemBrowser opener(script.string());
    ASSERT_TRUE(opener.open(url));
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The script runs as a process of its own, so the test waits for its last file rather than
    // counting on it being there when open returns.
    while (!fs::exists(dir / "argc") && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(fs::exists(dir / "argc"));
    std::ifstream argc(dir / "argc"), arg(dir / "arg");
    std::string count((std::istreambuf_iterator<char>(argc)), {});
    std::string got((std::istreambuf_iterator<char>(arg)), {});
    EXPECT_EQ(count, "1\n");
    EXPECT_EQ(got, url);
    EXPECT_FALSE(fs::exists(pwned));
    fs::remove_all(dir);
}
