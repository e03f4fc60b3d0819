#pragma once
// The HTML subset of text fields, in one canonical form.
//
// Read: P (ALIGN), TEXTFORMAT (LEADING), FONT (FACE, SIZE absolute or +n/-n,
// COLOR "#RRGGBB" or "#RGB", LETTERSPACING, KERNING), B, BR, entities
// (&lt; &gt; &amp; &quot; &apos; &nbsp; &#n; &#xh;), and CR, LF or CRLF as
// line breaks. The parser never fails: unknown tags and comments are dropped,
// a stray '&' or '<' (or a tag left open at the end) stays as text, unclosed
// tags run to the end, and a close tag with no open partner is ignored.
//
// Written: one paragraph per line,
//   [<TEXTFORMAT LEADING="n">]<P ALIGN="LEFT"><FONT FACE="f" SIZE="n"
//   COLOR="#RRGGBB" LETTERSPACING="n" KERNING="0|1">...</FONT></P>[</TEXTFORMAT>]
// where the outer FONT holds the format of the paragraph's first character
// and runs that differ from it sit in a nested FONT carrying only the
// differing attributes, with <B> innermost. Text escapes < > & " ', and a
// line feed inside a paragraph (one read from &#10;) as &#10;.
// Writing what was read and reading it again gives the same text and formats.
#include "platform/text/StyledText.h"

#include <string>
#include <string_view>

namespace plat::html {

/** Parses markup; characters outside any tag take base. */
StyledText parse(std::string_view markup, const CharFormat& base);

/** Canonical markup; emptyFormat serves the paragraphs that have no characters to take it from. */
std::string write(const StyledText& text, const CharFormat& emptyFormat);

/** Escapes < > & " ' and the line feed for use as text in markup. */
std::string escape(std::string_view utf8);

} // namespace plat::html
