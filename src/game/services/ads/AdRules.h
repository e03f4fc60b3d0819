#pragma once
// The rules every ad view shares: which page titles are ads, and what a tap on
// a link inside a loaded ad does.
#include <string>
#include <vector>

/** An ad page has a title, and no error page's words in it ("404", "Not", "ページが"), wherever they stand. */
bool isAdTitle(const std::string& title);

/** The address before "&xram=", when that occurs after its first character. */
std::string cutXram(const std::string& location);

struct AdLinkTap {
    std::string location;    // where the view is now
    std::string newLocation; // where the page asks to go
    std::string adUrl;       // the page without its random part
    std::string adUrlRam;    // the address of the last load
    bool accepted = false;   // the view holds an accepted page
    /** The ad frames' exempt fragments (trimmed before use); a match loads inside the frame. */
    const std::vector<std::string>* exempt = nullptr;
    /** The own views' ad-network fragment; a match after the first character loads inside the view. */
    std::string hostFragment;
};

enum class AdLinkAction { LoadInside, OpenInBrowser, Drop };

/**
 * Ad frames (exempt set): an empty list loads everything inside; an exempt
 * match loads inside. Own views (exempt null): the host fragment loads inside.
 * Then a link away from the page the view loaded opens in the system browser,
 * and anything else loads inside. Only http and https ever go anywhere: any
 * other scheme is dropped.
 */
AdLinkAction decideAdLink(const AdLinkTap& tap);
