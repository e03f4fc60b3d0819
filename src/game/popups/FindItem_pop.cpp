/*
 * Fills the shared result card with the name, description and picture of one material, and builds
 * its share text from the same strings.
 */
#include "game/popups/FindItem_pop.h"

#include "game/data/Pro.h"
#include "game/frame/Main.h"
#include "game/frame/TextReplace.h"
#include "game/scenes/SozaiMC.h"
#include "platform/text/TextField.h"

FindItem_pop::FindItem_pop()
    : ResultCard_pop(AdlessLayout{-156, -62, 10}), m_sozaiMC(dialog()->child<SozaiMC>("detail_box.sozaiMC"))
{
    auto* box = dialog()->child<plat::Container>("detail_box");
    box->setMouseEnabled(false);
    box->setMouseChildren(false);
}

void FindItem_pop::fillTexts(int n, TextReplace& nameRp, plat::TextField& detail)
{
    itemNo = n;
    // Number 0 and numbers past the end of the table are refused. The card then keeps its earlier
    // texts and picture, although itemNo already holds the new number.
    if (!main || !main->pro || n <= 0 || n >= static_cast<int>(main->pro->sozaiDataBase.size()))
        return;
    const SozaiMasta& rec = main->pro->sozaiDataBase[static_cast<size_t>(n)];
    item_name = rec.getName();
    item_detail = rec.getDetail();
    nameRp.replace({{"XXXX", item_name}});
    detail.setText(item_detail);
    m_sozaiMC->setDataIndex(n);
}

std::string FindItem_pop::shareText() const { return item_name + "を発見しました\n" + item_detail; }

void FindItem_pop::_remove()
{
    m_sozaiMC->_remove();
    ResultCard_pop::_remove();
}
