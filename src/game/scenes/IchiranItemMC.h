#pragma once
// One cell of the bag's grid: a material's picture (or the placeholder while
// it was never obtained), its stock, and, while the open order wants it, a
// playing marker with either the check icon (enough in stock) or the
// missing count. Reads the save state and the order records when told to
// show a material; holds no game state of its own.
#include "game/frame/TextReplace.h"
#include "platform/display/MovieClip.h"

#include <memory>

class SozaiMC;
namespace plat {
class TextField;
}

class IchiranItemMC : public plat::MovieClip {
public:
    IchiranItemMC();
    ~IchiranItemMC() override;

    /** Fills the cell for material index (the bag passes 0 for a cell it hides). */
    void setDataIndex(int index);
    /** True while the material has never been obtained. */
    bool isSecret() const { return secretFlg == 1; }
    int getLoadIndex() const { return _loadNo; }
    /** Releases the icon's picture. */
    void _remove();

    SozaiMC* sozaiMC() const { return m_sozaiMC; }

private:
    // Editor-placed children, owned by this clip's display list.
    SozaiMC* m_sozaiMC;
    plat::DisplayObject* m_secretMC;
    plat::MovieClip* m_markerMC;
    plat::DisplayObject* m_checkIcon;
    plat::DisplayObject* m_amountMC;
    std::unique_ptr<TextReplace> m_numReplace;
    std::unique_ptr<TextReplace> m_amountReplace;
    int secretFlg = 0;
    int _loadNo = 0;
};
