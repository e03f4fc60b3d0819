/*
 * Shows the materials of the open order with their counts and runs a rectangle ad beside them
 * while ads are live. _start lays the dialog out, fills it and plays its opening with _step at 1.
 * play_loop waits for the last frame, then starts the ad, reveals the close button and moves _step
 * to 2. The close tap only raises closeFlg, and the next play_loop turns that into _stop, which
 * also ends the ad.
 */
#include "game/popups/Order_Rect_pop.h"

#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/frame/Main.h"
#include "game/frame/SoundMaster.h"
#include "game/popups/PopupKit.h"
#include "game/scenes/SozaiMC.h"
#include "game/services/ads/Ad.h"
#include "platform/text/TextField.h"

// The slot arrays hold SLOTS + 1 entries and index 0 stays unused, so k matches both the clip
// names sozaiMC1 to sozaiMC3 and the slot numbers passed to the order.
Order_Rect_pop::Order_Rect_pop()
    : _dialog(child<plat::MovieClip>("_dialog")),
      _waku(child("_waku")),
      close_btn(child("close_btn")),
      rect_420(child("rect_420")),
      midashiMC(_dialog->child("_in.midashiMC"))
{
    _dialog->stop();
    popkit::stopAtEnd(_dialog);
    for (int k = 1; k <= SLOTS; ++k) {
        auto i = static_cast<size_t>(k);
        m_slots[i] = _dialog->child<plat::MovieClip>("_in.sozaiMC" + std::to_string(k));
        m_icons[i] = m_slots[i]->child<SozaiMC>("_in");
        m_counts[i] = std::make_unique<TextReplace>(*m_slots[i]->child<plat::TextField>("num_txt"));
        // The authored heights are kept because an opening without ads overwrites them, and a
        // later opening with ads has to put them back.
        m_slotY[i] = m_slots[i]->y();
    }
    m_headingY = midashiMC->y();
}

Order_Rect_pop::~Order_Rect_pop() = default;

void Order_Rect_pop::_start()
{
    to_start();
    // Read once per opening, so the layout chosen here and the ad start in play_loop agree even if
    // ads become live in between.
    sinsaCheck = popkit::adsLive();
    ad_startFlg = 0;
    _waku->setVisible(false);
    Main* m = Main::getInstance();
    if (sinsaCheck) {
        if (m && m->ad_rectan_420)
            m->ad_rectan_420->_reload_sec_over();
        for (int k = 1; k <= SLOTS; ++k)
            m_slots[static_cast<size_t>(k)]->setY(m_slotY[static_cast<size_t>(k)]);
        midashiMC->setY(m_headingY);
    } else {
        for (int k = 1; k <= SLOTS; ++k)
            m_slots[static_cast<size_t>(k)]->setY(SLOT_Y);
        midashiMC->setY(HEADING_Y);
    }
    close_btn->setVisible(false);
    _step = 1;
    closeFlg = 0;
    _dialog->gotoAndPlay(2);
    popkit::tap(close_btn, [this] { onClose(); });
    fill();
}

// Without game data, a save or an order, material and count both fall to 0, so every slot is
// hidden and its icon gets index 0.
void Order_Rect_pop::fill()
{
    Pro* pro = popkit::pro();
    const OrderData* order = pro && savedata ? pro->getOrder(savedata->orderNo()) : nullptr;
    for (int k = 1; k <= SLOTS; ++k) {
        auto i = static_cast<size_t>(k);
        int material = order ? order->getSozaiIndex(k) : 0;
        int count = order ? order->getSozaiKosuu(k) : 0;
        bool shown = material > 0 && count > 0;
        m_slots[i]->setVisible(shown);
        m_icons[i]->setDataIndex(shown ? material : 0);
        if (shown)
            m_counts[i]->replace({{"NUM", std::to_string(count)}});
    }
}

void Order_Rect_pop::play_loop()
{
    if (!startFlg)
        return;
    Base_pop::play_loop();
    if (_step == 1 && popkit::atLastFrame(_dialog)) {
        // ad_startFlg records that this opening reached its ad start; _stop relies on it to end
        // the ad only in that case.
        if (!ad_startFlg && sinsaCheck) {
            Main* m = Main::getInstance();
            if (m && m->ad_rectan_420)
                m->ad_rectan_420->_start_no_reload(rect_420);
            _waku->setVisible(true);
            ad_startFlg = 1;
        }
        _step = 2;
        close_btn->setVisible(true);
    }
    if (closeFlg) {
        closeFlg = 0;
        _stop();
    }
}

void Order_Rect_pop::onClose()
{
    // The tap is registered before the opening plays, so this test is what refuses a close until
    // the dialog stands open.
    if (_step != 2)
        return;
    popkit::playSE(SoundMaster::SE_CLICK);
    closeFlg = 1;
}

void Order_Rect_pop::_stop()
{
    popkit::untap(close_btn);
    if (ad_startFlg) {
        Main* m = Main::getInstance();
        if (m && m->ad_rectan_420)
            m->ad_rectan_420->_stop();
        ad_startFlg = 0;
    }
    to_stop();
}

// Releases the count writers, which fill uses without a check, so _start must not be called after
// this.
void Order_Rect_pop::_remove()
{
    for (int k = 1; k <= SLOTS; ++k) {
        m_icons[static_cast<size_t>(k)]->_remove();
        m_counts[static_cast<size_t>(k)].reset();
    }
    popkit::untap(close_btn);
    Base_pop::_remove();
}
