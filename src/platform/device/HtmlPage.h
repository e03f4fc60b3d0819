#pragma once
// What the desktop web view reads of a page: its title and its first link.
// Pages come from servers we do not control, so they are read with libxml2's
// HTML parser (which recovers from broken markup the way browsers do, keeps
// comments and script text out of the tree and decodes every named entity);
// links are resolved with GLib's RFC 3986 resolver.
#include <string>
#include <string_view>

namespace plat {

struct HtmlPage {
    /** The text of the first <title>, white space collapsed and trimmed; empty when none. */
    std::string title;
    /** The href of the first <a> that has a non-empty one, trimmed and not yet resolved; empty when none. */
    std::string firstLink;
};

/** Reads a page's bytes: UTF-8 when they are valid UTF-8, else the charset the page declares. */
HtmlPage readHtmlPage(std::string_view html);
/** Resolves a link against the page's address (RFC 3986 section 5.2); the link as it is when either cannot be parsed. */
std::string resolveUrl(const std::string& base, const std::string& ref);

} // namespace plat
