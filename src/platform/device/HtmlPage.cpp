/*
 * Extracts a page's title and first usable link, and resolves links against a base address.
 * readHtmlPage() parses the bytes into a libxml2 tree, walks it once and frees it; the results are
 * copies, so they outlive the tree. Empty input or a failed parse gives an empty page.
 */
#include "platform/device/HtmlPage.h"

#include <glib.h>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <cstring>
#include <memory>

namespace plat {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string collapse(std::string_view s)
{
    std::string out;
    bool pendingSpace = false;
    for (char c : s) {
        // A space is only noted here and written before the next visible character, so none leads
        // or trails: " a \n b " becomes "a b".
        if (isSpace(c)) { pendingSpace = !out.empty(); continue; }
        if (pendingSpace) out += ' ';
        pendingSpace = false;
        out += c;
    }
    return out;
}

std::string trimmed(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b])) ++b;
    while (e > b && isSpace(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

bool isElement(const xmlNode* n, const char* name)
{
    return n->type == XML_ELEMENT_NODE && n->name && xmlStrcasecmp(n->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

std::string textOf(const xmlNode* n)
{
    // xmlNodeGetContent returns an allocated copy, which must go back through xmlFree.
    std::unique_ptr<xmlChar, void (*)(void*)> t(xmlNodeGetContent(n), xmlFree);
    return t ? std::string(reinterpret_cast<const char*>(t.get())) : std::string();
}

// Document order, depth first; comments and the text of scripts are not elements.
void walk(const xmlNode* n, HtmlPage& page, bool& haveTitle)
{
    // Siblings are taken by the loop and children by recursion; a null node, such as a missing
    // root, ends it at once.
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        if (!haveTitle && isElement(n, "title")) {
            page.title = collapse(textOf(n));
            // Set even when the title's text is empty, so a later title cannot replace the first.
            haveTitle = true;
        } else if (page.firstLink.empty() && isElement(n, "a")) {
            std::unique_ptr<xmlChar, void (*)(void*)> href(xmlGetProp(n, reinterpret_cast<const xmlChar*>("href")), xmlFree);
            // An href that is missing or blank leaves firstLink empty, so the next link gets its
            // turn.
            if (href) page.firstLink = trimmed(reinterpret_cast<const char*>(href.get()));
        }
        if (haveTitle && !page.firstLink.empty()) return;
        walk(n->children, page, haveTitle);
    }
}

} // namespace

HtmlPage readHtmlPage(std::string_view html)
{
    HtmlPage page;
    if (html.empty()) return page;
    // Without a declared charset the parser would take Latin-1; the portal's pages are UTF-8.
    const char* encoding = g_utf8_validate(html.data(), static_cast<gssize>(html.size()), nullptr) ? "UTF-8" : nullptr;
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_COMPACT;
    htmlDocPtr doc = htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, encoding, options);
    if (!doc) return page;
    bool haveTitle = false;
    walk(xmlDocGetRootElement(doc), page, haveTitle);
    xmlFreeDoc(doc);
    return page;
}

std::string resolveUrl(const std::string& base, const std::string& ref)
{
    GError* error = nullptr;
    gchar* out = g_uri_resolve_relative(base.c_str(), ref.c_str(), G_URI_FLAGS_NONE, &error);
    if (!out) {
        // GLib allocates the error on failure, so it is freed before falling back to the link as
        // given.
        g_clear_error(&error);
        return ref;
    }
    std::string s(out);
    g_free(out);
    return s;
}

} // namespace plat
