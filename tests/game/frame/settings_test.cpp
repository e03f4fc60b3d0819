// The operator's settings: file, environment and the errors of bad values.
#include "game/frame/Settings.h"
#include "platform/core/Error.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

// The returned callable captures vars by value, so it may outlive the temporary map a test passes
// in, and the pointers it hands out stay valid as long as that captured copy lives. An absent name
// gives null, while a name set to "" gives a pointer to an empty string. The override test depends
// on that difference.
Settings::Env envOf(const std::map<std::string, std::string>& vars)
{
    return [vars](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

} // namespace

TEST(Settings, DefaultsNameNoHost)
{
    Settings s;
    EXPECT_TRUE(s.domain.empty() && s.push_domain.empty() && s.ad_host_fragment.empty());
    // No file at all (nowhere to look) and no variables: the defaults.
    EXPECT_EQ(Settings::load(envOf({})), Settings{});
}

TEST(Settings, FileLines)
{
    // Each line exercises one tolerance of the parser: a comment, a CRLF ending, a blank line,
    // outer spaces and an equals sign without spaces round it. The port stays part of
    // push_domain's value.
    Settings s = Settings::parse("# hosts of the test servers\n"
                                 "domain = portal.example.test\r\n"
                                 "\n"
                                 "  push_domain=127.0.0.1:8080  \n"
                                 "ad_host_fragment = adnet.example\n",
                                 "settings.conf");
    EXPECT_EQ(s.domain, "portal.example.test");
    EXPECT_EQ(s.push_domain, "127.0.0.1:8080");
    EXPECT_EQ(s.ad_host_fragment, "adnet.example");
    EXPECT_EQ(Settings::parse("domain =\n", "f").domain, "") << "an empty value switches a host off";
}

TEST(Settings, BadLinesNameTheFileTheLineAndWhy)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"domain portal.test", "settings.conf:1: expected 'key = value', got 'domain portal.test'"},
        {"\n\ndomian = x", "settings.conf:3: unknown setting 'domian' (known: domain, push_domain, ad_host_fragment)"},
        {"domain = http://portal.test", "settings.conf:1: setting 'domain' = 'http://portal.test': give the host only, without a scheme such as http://"},
        {"domain = portal.test/path", "settings.conf:1: setting 'domain' = 'portal.test/path': the character '/' cannot be part of a host name"},
        {"push_domain = host:99999", "settings.conf:1: setting 'push_domain' = 'host:99999': the port must be a number from 1 to 65535"},
        {"push_domain = :80", "settings.conf:1: setting 'push_domain' = ':80': the host name is empty"},
        {"ad_host_fragment = adnet:80", "settings.conf:1: setting 'ad_host_fragment' = 'adnet:80': a port cannot be part of a host fragment"},
    };
    for (const Case& c : cases) {
        try {
            Settings::parse(c.text, "settings.conf");
            // Reached only if parse accepted the bad text. This failure is non-fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << c.text;
        } catch (const plat::DeveloperError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(Settings, EnvironmentOverridesTheFile)
{
    Settings s = Settings::parse("domain = file.test\npush_domain = push.test\n", "f");
    // The two variables cover both forms of override: a new value with a port replaces file.test,
    // and an empty one clears push.test instead of leaving the file's value in force.
    s.applyEnvironment(envOf({{"WELL_DOMAIN", "env.test:81"}, {"WELL_PUSH_DOMAIN", ""}}));
    EXPECT_EQ(s.domain, "env.test:81");
    EXPECT_EQ(s.push_domain, "") << "a set but empty variable switches the host off";
    try {
        s.applyEnvironment(envOf({{"WELL_AD_HOST_FRAGMENT", "a b"}}));
        ADD_FAILURE();
    } catch (const plat::DeveloperError& e) {
        // A bad value from the environment is reported under its variable's name, since there is
        // no file or line to point to.
        EXPECT_STREQ(e.what(), "environment variable WELL_AD_HOST_FRAGMENT = 'a b': the character ' ' cannot be part of a host name");
    }
}

TEST(Settings, WhereTheFileIs)
{
    // These three lookups fix the order of precedence: WELL_SETTINGS is taken as the complete
    // path, then XDG_CONFIG_HOME, then HOME with .config added. A relative XDG_CONFIG_HOME is
    // passed over in favour of HOME.
    EXPECT_EQ(Settings::defaultPath(envOf({{"WELL_SETTINGS", "/tmp/x.conf"}, {"HOME", "/home/u"}})), "/tmp/x.conf");
    EXPECT_EQ(Settings::defaultPath(envOf({{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/u"}})), "/cfg/well/settings.conf");
    EXPECT_EQ(Settings::defaultPath(envOf({{"XDG_CONFIG_HOME", "relative"}, {"HOME", "/home/u"}})),
              "/home/u/.config/well/settings.conf");
    EXPECT_EQ(Settings::readFile("/nonexistent/well/settings.conf"), Settings{}) << "no file: the defaults";
}
