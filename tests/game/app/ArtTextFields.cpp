/*
 * Gathers text fields in two passes over the library's symbol names. The first makes the clips
 * whose timelines place a text symbol and steps through them, noting those symbols in a set. The
 * second makes alone the text symbols that the set lacks, so it must come last.
 */
#include "ArtTextFields.h"

#include "platform/display/MovieClip.h"
#include "platform/symbols/SymbolLibrary.h"

#include <set>

std::string ArtTextField::label() const
{
    if (!name.empty()) return symbol + "." + name;
    return symbol + ".(unnamed text on frame " + std::to_string(frame) + ")";
}

std::string placingSymbol(const plat::TextField& f)
{
    const auto* clip = dynamic_cast<const plat::MovieClip*>(f.parent());
    return clip && clip->timeline() ? clip->timeline()->symbol : std::string();
}

std::vector<ArtTextField> artTextFields(plat::SymbolLibrary& lib)
{
    std::vector<ArtTextField> out;
    std::set<std::string> placed; // text symbols some clip places
    for (const std::string& name : lib.symbolNames()) {
        if (lib.kind(name) != plat::SymbolKind::Clip) continue;
        bool hasText = false;
        for (const auto& frame : lib.timelineOf(name)->frames)
            for (const plat::FramePlacement& p : frame)
                if (lib.kind(p.symbol) == plat::SymbolKind::Text) {
                    placed.insert(p.symbol);
                    hasText = true;
                }
        // A clip whose timeline places no text is not made in this pass, so a field that its class
        // adds in code goes unlisted.
        if (!hasText) continue;
        plat::Ref<plat::MovieClip> clip = lib.createClip(name);
        std::set<const plat::TextField*> seen; // out holds them, so no address is reused
        for (int f = 1; f <= clip->totalFrames(); ++f) {
            clip->gotoAndStop(f);
            for (int i = 0; i < clip->numChildren(); ++i) {
                auto* t = dynamic_cast<plat::TextField*>(clip->getChildAt(i));
                // A field that stays for frames 3 to 9 is listed once, with frame 3, because the
                // insert fails on the later frames.
                if (t && seen.insert(t).second) out.push_back({name, t->name(), f, plat::Ref<plat::TextField>(t), clip});
            }
        }
    }
    for (const std::string& name : lib.symbolNames())
        if (lib.kind(name) == plat::SymbolKind::Text && !placed.count(name))
            out.push_back({name, "", 1, lib.createAs<plat::TextField>(name), nullptr});
    return out;
}
