#pragma once
// Every text field that the art places, found by making each symbol of the
// library and stepping each clip through all of its frames: the fields as a
// player first meets them, with any text that a clip's own class sets when it
// is made. A symbol added to the art is walked without a change here.
#include "platform/core/Ref.h"
#include "platform/text/TextField.h"

#include <string>
#include <vector>

namespace plat {
class SymbolLibrary;
}

struct ArtTextField {
    std::string symbol;  // the clip whose timeline places it, or the text symbol that no clip places
    std::string name;    // its instance name; empty when the art gives none
    int frame = 1;       // the clip's first frame that shows it
    plat::Ref<plat::TextField> field;
    plat::Ref<plat::DisplayObject> madeIn; // kept with the field: children do not outlive their parent's pointer

    /** "Clip.name_txt", or "Clip.(unnamed text on frame 3)". */
    std::string label() const;
};

std::vector<ArtTextField> artTextFields(plat::SymbolLibrary& lib);

/** The clip whose timeline placed a field made from the art; empty for a field made on its own. */
std::string placingSymbol(const plat::TextField& f);
