/*
 * Fills one cell from the save state and the current order. The constructor hides the overlays and
 * gives the picture index 0, and setDataIndex then sets each part anew, so a cell can be reused
 * for another material. It does not watch for changes: call setDataIndex again after the stock or
 * the order changes.
 */
#include "game/scenes/IchiranItemMC.h"

#include "game/data/OrderData.h"
#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/scenes/SozaiMC.h"
#include "game/scenes/WidgetContext.h"
#include "platform/text/TextField.h"

namespace {

// Children have a switch of their own, which only containers offer.
void noPointer(plat::DisplayObject* o)
{
    o->setMouseEnabled(false);
    if (auto* c = dynamic_cast<plat::Container*>(o)) c->setMouseChildren(false);
}

} // namespace

IchiranItemMC::IchiranItemMC()
    : m_sozaiMC(child<SozaiMC>("sozaiMC")),
      m_secretMC(child("secretMC")),
      m_markerMC(child<plat::MovieClip>("markerMC")),
      m_checkIcon(child("checkIcon")),
      m_amountMC(child("amountMC")),
      m_numReplace(std::make_unique<TextReplace>(*child<plat::TextField>("num_txt"))),
      m_amountReplace(std::make_unique<TextReplace>(*child<plat::TextField>("amountMC.amount_txt")))
{
    stop();
    m_amountMC->setVisible(false);
    m_markerMC->setVisible(false);
    m_secretMC->setVisible(false);
    // The bag takes taps on the cell itself: nothing inside may become the target.
    for (plat::DisplayObject* o : {m_amountMC, static_cast<plat::DisplayObject*>(m_markerMC), m_secretMC,
                                   static_cast<plat::DisplayObject*>(m_sozaiMC), static_cast<plat::DisplayObject*>(child("num_txt"))})
        noPointer(o);
    m_sozaiMC->setDataIndex(0);
}

IchiranItemMC::~IchiranItemMC() = default;

void IchiranItemMC::setDataIndex(int index)
{
    Savedata& save = WidgetContext::requireSavedata();
    Pro& pro = WidgetContext::requirePro();
    _loadNo = index;

    // Goes by the log of ever having had the material, not by the stock, so one used up to 0 keeps
    // its picture.
    bool obtained = save.getHaveItemLogs(index) > 0;
    secretFlg = obtained ? 0 : 1;
    m_secretMC->setVisible(!obtained);
    m_sozaiMC->setVisible(obtained);
    m_sozaiMC->setDataIndex(index);

    int stock = save.getSozaiStock(index);
    m_numReplace->replace({{"PPP", std::to_string(stock)}});

    // With no order, or one that does not want this material, bunbo is 0 and the marker parts are
    // hidden below.
    const OrderData* order = save.orderNo() > 0 ? pro.getOrder(save.orderNo()) : nullptr;
    int bunbo = order ? order->checkNecessary(index) : 0;

    if (bunbo > 0) {
        m_markerMC->setVisible(true);
        m_markerMC->play();
        // With 5 wanted, a stock of 2 shows 3 as missing, while a stock of 5 shows the check icon.
        bool enough = stock >= bunbo;
        m_checkIcon->setVisible(enough);
        m_amountMC->setVisible(!enough);
        if (!enough) m_amountReplace->replace({{"NNN", std::to_string(bunbo - stock)}});
    } else {
        m_markerMC->setVisible(false);
        m_markerMC->stop();
        m_amountMC->setVisible(false);
        m_checkIcon->setVisible(false);
    }
}

void IchiranItemMC::_remove()
{
    m_sozaiMC->_remove();
}
