#pragma once
// The settings an operator gives the game: the app-portal host, the push host
// and the ad network's host fragment. They come from a small config file in
// the user's config directory, each overridable by an environment variable.
// The defaults are empty and name no host, so nothing goes out over the
// network until someone sets them.
//
// File ($WELL_SETTINGS, else $XDG_CONFIG_HOME/well/settings.conf, else
// ~/.config/well/settings.conf; a missing file means the defaults):
//
//     # comment
//     domain = portal.example.test
//     push_domain = push.example.test:8080
//     ad_host_fragment = adnet.example.test
//
// Environment: WELL_DOMAIN, WELL_PUSH_DOMAIN, WELL_AD_HOST_FRAGMENT (an empty
// value counts as set, so a variable can also switch a host off).
//
// A malformed line, an unknown key or a value that is not a bare host is a
// plat::DeveloperError naming the file and line (or the variable).
#include <functional>
#include <string>
#include <string_view>

struct Settings {
    /** Host (and optional port) of the app-portal server; empty: no portal request is made. */
    std::string domain;
    /** Host (and optional port) of the push server; empty: no registration is reported. */
    std::string push_domain;
    /** Fragment of the ad network's host that the maker's own ad views let load inside them; empty: none. */
    std::string ad_host_fragment;

    bool operator==(const Settings&) const = default;

    using Env = std::function<const char*(const char*)>;

    /** The file, then the environment (the process environment by default). */
    static Settings load(const Env& env = {});
    /** The file named by env (see above); empty when there is no home to look in. */
    static std::string defaultPath(const Env& env = {});
    /** Reads the text of a settings file; fileName names it in errors. */
    static Settings parse(std::string_view text, const std::string& fileName);
    /** Applies the environment variables that are set. */
    void applyEnvironment(const Env& env);
    /** Reads a file; a missing file gives the defaults, an unreadable one is a developer error. */
    static Settings readFile(const std::string& path);
};
