#pragma once
// Just enough reading of an HTML page for the desktop web view: its title and
// its first link. Not a parser: it scans for the tags, ignoring case.
#include <string>
#include <string_view>

namespace plat {

/** The text of the first <title>, entities decoded, white space collapsed and trimmed; empty when none. */
std::string htmlTitle(std::string_view html);
/** The href of the first <a ...href=...> (quoted or not), entities decoded; empty when none. */
std::string htmlFirstLink(std::string_view html);
/** Resolves a link against the page's address (absolute, //host, /path, ?query, #fragment, relative path). */
std::string resolveUrl(const std::string& base, const std::string& ref);
/** &amp; &lt; &gt; &quot; &apos; &#39; &nbsp; and numeric references; unknown ones stay as they are. */
std::string decodeEntities(std::string_view text);

} // namespace plat
