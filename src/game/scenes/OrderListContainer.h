#pragma once
// One slot of the order list: the material icon `_in`, the check mark shown
// when the stock covers the order, and the counter `numMC` whose text field
// `num_txt` holds the template "RRR" (stock) / "QQQ" (required count).
#include "game/frame/TextReplace.h"
#include "platform/display/MovieClip.h"

#include <memory>

class SozaiMC;

class OrderListContainer : public plat::MovieClip {
public:
    OrderListContainer();
    ~OrderListContainer() override;

    /** Passed on to the icon. */
    void setDataIndex(int index, bool useMiniSize = false);
    /** Fills the counter with plain decimal digits. */
    void setStockAndBunbo(int stock, int bunbo);
    /** Releases the icon's picture; each scene calls it for its slots when it is deleted. */
    void _remove();

    SozaiMC* _in() const { return m_in; }
    plat::DisplayObject* checkmark() const { return m_checkmark; }
    plat::DisplayObject* numMC() const { return m_numMC; }

private:
    // Editor-placed children, owned by this clip's display list.
    SozaiMC* m_in;
    plat::DisplayObject* m_checkmark;
    plat::DisplayObject* m_numMC;
    std::unique_ptr<TextReplace> m_numReplace;
};
