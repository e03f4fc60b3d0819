/*
 * Builds the host settings from a text file and then from environment variables. load finds the
 * path, readFile passes the file's text to parse, and applyEnvironment overwrites what the
 * variables name. Both sources look up their fields in the kKeys table and put each value through
 * whyNotHost, so they accept the same values. A refused value ends the load with an exception.
 */
#include "game/frame/Settings.h"

#include "platform/core/Error.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const char* processEnv(const char* name) { return std::getenv(name); }

// Carriage returns go too, because readFile opens the file in binary mode and CRLF line ends reach
// parse intact. The result points into the caller's text.
std::string_view trimmed(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

bool hostChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
}

// Why the value is not a bare host ("" when it is). Hosts end up inside
// "http://" + host + path, so anything else would change the address.
std::string whyNotHost(std::string_view v, bool portAllowed)
{
    if (v.empty())
        return {};
    if (v.find("://") != std::string_view::npos)
        return "give the host only, without a scheme such as http://";
    size_t colon = v.find(':');
    std::string_view host = v.substr(0, colon);
    if (host.empty())
        return "the host name is empty";
    for (char c : host)
        if (!hostChar(c))
            return std::string("the character '") + c + "' cannot be part of a host name";
    if (colon == std::string_view::npos)
        return {};
    if (!portAllowed)
        return "a port cannot be part of a host fragment";
    std::string_view port = v.substr(colon + 1);
    // Five digits at most keep n at or below 99999, so the sum below cannot overflow. 70000 gets
    // through the digit loop and fails the range test; "80:90" fails on its second colon.
    if (port.empty() || port.size() > 5)
        return "the port must be a number from 1 to 65535";
    long n = 0;
    for (char c : port) {
        if (c < '0' || c > '9')
            return "the port must be a number from 1 to 65535";
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 65535)
        return "the port must be a number from 1 to 65535";
    return {};
}

struct Key {
    const char* name;
    const char* envName;
    std::string Settings::*field;
    bool portAllowed;
};

// A new row is enough for both the file and the environment to accept a setting, but the list of
// known names in parse's error text is written by hand.
const Key kKeys[] = {
    {"domain", "WELL_DOMAIN", &Settings::domain, true},
    {"push_domain", "WELL_PUSH_DOMAIN", &Settings::push_domain, true},
    {"ad_host_fragment", "WELL_AD_HOST_FRAGMENT", &Settings::ad_host_fragment, false},
};

const Key* findKey(std::string_view name)
{
    for (const Key& k : kKeys)
        if (name == k.name)
            return &k;
    return nullptr;
}

} // namespace

std::string Settings::defaultPath(const Env& envIn)
{
    // The reference keeps the temporary Env alive until the function returns.
    const Env& env = envIn ? envIn : Env(processEnv);
    if (const char* p = env("WELL_SETTINGS"); p && *p)
        return p;
    namespace fs = std::filesystem;
    // A relative path is passed over and HOME is tried next. Unlike the host variables, an empty
    // variable counts as unset in this function.
    if (const char* xdg = env("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        return (fs::path(xdg) / "well" / "settings.conf").string();
    if (const char* home = env("HOME"); home && *home)
        return (fs::path(home) / ".config" / "well" / "settings.conf").string();
    return {};
}

Settings Settings::parse(std::string_view text, const std::string& fileName)
{
    Settings s;
    int lineNo = 0;
    size_t from = 0;
    // The <= lets a last line without a newline through, and from = size + 1 then ends the loop.
    // For "a\nb" from goes 0, 2, 4.
    while (from <= text.size()) {
        size_t nl = text.find('\n', from);
        std::string_view line = text.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from);
        from = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        line = trimmed(line);
        // A # opens a comment only at the start of a line. After a value it belongs to the value,
        // and "a # x" is refused for its space.
        if (line.empty() || line[0] == '#')
            continue;
        std::string where = fileName + ":" + std::to_string(lineNo) + ": ";
        size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            throw plat::DeveloperError(where + "expected 'key = value', got '" + std::string(line) + "'");
        std::string_view name = trimmed(line.substr(0, eq));
        std::string_view value = trimmed(line.substr(eq + 1));
        const Key* k = findKey(name);
        if (!k)
            throw plat::DeveloperError(where + "unknown setting '" + std::string(name) +
                                       "' (known: domain, push_domain, ad_host_fragment)");
        if (std::string why = whyNotHost(value, k->portAllowed); !why.empty())
            throw plat::DeveloperError(where + "setting '" + k->name + "' = '" + std::string(value) + "': " + why);
        // When a key is repeated, the last line wins.
        s.*(k->field) = std::string(value);
    }
    return s;
}

void Settings::applyEnvironment(const Env& envIn)
{
    const Env& env = envIn ? envIn : Env(processEnv);
    for (const Key& k : kKeys) {
        const char* v = env(k.envName);
        // An unset variable keeps the file's value, while an empty one passes whyNotHost and
        // clears it.
        if (!v)
            continue;
        std::string value(trimmed(v));
        if (std::string why = whyNotHost(value, k.portAllowed); !why.empty())
            throw plat::DeveloperError(std::string("environment variable ") + k.envName + " = '" + value + "': " + why);
        this->*(k.field) = value;
    }
}

Settings Settings::readFile(const std::string& path)
{
    namespace fs = std::filesystem;
    // With the error code, exists does not throw; a path that cannot be examined counts as missing
    // and gives the defaults.
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec))
        return {};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw plat::DeveloperError(path + ": the settings file cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path);
}

Settings Settings::load(const Env& env)
{
    // The file is checked in full first, so a bad line in it throws even if a variable would have
    // replaced that value.
    Settings s = readFile(defaultPath(env));
    s.applyEnvironment(env);
    return s;
}
