/*
 * Passes icon calls on to the inner SozaiMC and writes the counter by filling in its text
 * template.
 */
#include "game/scenes/OrderListContainer.h"

#include "game/scenes/SozaiMC.h"
#include "platform/text/TextField.h"

OrderListContainer::OrderListContainer()
    : m_in(child<SozaiMC>("_in")),
      m_checkmark(child("checkmark")),
      m_numMC(child("numMC")),
      m_numReplace(std::make_unique<TextReplace>(*child<plat::TextField>("numMC.num_txt")))
{
    stop();
}

OrderListContainer::~OrderListContainer() = default;

void OrderListContainer::setDataIndex(int index, bool useMiniSize)
{
    m_in->setDataIndex(index, useMiniSize);
}

void OrderListContainer::setStockAndBunbo(int stock, int bunbo)
{
    // Stock 2 with bunbo 5 puts 2 in place of RRR and 5 in place of QQQ.
    m_numReplace->replace({{"RRR", std::to_string(stock)}, {"QQQ", std::to_string(bunbo)}});
}

void OrderListContainer::_remove()
{
    m_in->_remove();
}
