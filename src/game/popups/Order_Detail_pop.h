#pragma once
// The order detail card, a shared pop-up of the application object: one
// material slot of the open order with its name, how many are still missing
// and where it is found, with a share button. Every scene's order list opens
// it; a leaving scene releases it only when it is the card's myUser, and the
// card stays usable for the next scene.
#include "game/frame/Base_pop.h"
#include "game/frame/TextReplace.h"

#include <memory>
#include <string>

class Order_Detail_pop : public Base_pop {
public:
    static constexpr int OPEN_STOP_FRAME = 6;

    Order_Detail_pop();
    ~Order_Detail_pop() override;

    /**
     * Shows slot orderItemIndex (1..3) of order orderIndex. A slot without a
     * material has nothing to show: the card then stays closed.
     */
    void _start(int orderIndex, int orderItemIndex);
    void play_loop() override;
    /** Closes, drops the taps and forgets myUser; the card can be opened again. */
    void _remove() override;
    void _stop() override;

    int shownOrder() const { return m_order; }
    int shownSlot() const { return m_slot; }
    /** The text a share sends. */
    std::string shareText() const { return m_name + ":" + m_detail; }

private:
    void fill(int material, int count);
    void onClose();
    void onShare();

    plat::MovieClip* _dialog;
    std::unique_ptr<TextReplace> m_nokori;
    int closeFlg = 0;
    int m_order = 0;
    int m_slot = 0;
    std::string m_name, m_detail;
};
