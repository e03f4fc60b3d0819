/*
 * Judges titles and link taps by plain text search and keeps no state. decideAdLink drops non-web
 * addresses first, then looks for inside matches, then compares the view's addresses with the help
 * of cutXram.
 */
#include "game/services/ads/AdRules.h"

#include "game/frame/Utility.h"
#include "platform/net/Browser.h"

bool isAdTitle(const std::string& title)
{
    if (title.empty())
        return false;
    for (const char* bad : {"404", "Not", "ページが"})
        if (title.find(bad) != std::string::npos)
            return false;
    return true;
}

std::string cutXram(const std::string& location)
{
    size_t at = location.find("&xram=");
    // "p?a=1&xram=57" becomes "p?a=1", while "p?xram=57" stays whole because the marker includes
    // the ampersand.
    return at != std::string::npos && at > 0 ? location.substr(0, at) : location;
}

AdLinkAction decideAdLink(const AdLinkTap& t)
{
    // Links come from pages of servers we do not control.
    if (!plat::isWebUrl(t.newLocation))
        return AdLinkAction::Drop;
    if (t.exempt) {
        if (t.exempt->empty())
            return AdLinkAction::LoadInside;
        for (const std::string& entry : *t.exempt) {
            std::string e = MyUtil::trim(entry);
            // A blank entry is skipped, since find would match empty text in every address.
            if (!e.empty() && t.newLocation.find(e) != std::string::npos)
                return AdLinkAction::LoadInside;
        }
    } else if (!t.hostFragment.empty()) {
        size_t at = t.newLocation.find(t.hostFragment);
        if (at != std::string::npos && at > 0)
            return AdLinkAction::LoadInside;
    }
    std::string cut = cutXram(t.location);
    // The last load must still be in view: once the page has moved on, location differs from
    // adUrlRam and links stay inside.
    if (cut == t.adUrl && t.newLocation != t.location && t.newLocation != cut && t.accepted && t.location == t.adUrlRam)
        return AdLinkAction::OpenInBrowser;
    return AdLinkAction::LoadInside;
}
