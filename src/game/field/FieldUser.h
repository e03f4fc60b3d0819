#pragma once
// What the play field reads of the scene that owns it (the location scene):
// the flashlight, the targets of a picked-up item's flight, and the credit of
// an item that a sixth drop pushes out. Tests stand in a small fake.
namespace plat {
class DisplayObject;
}

class FieldUser {
public:
    virtual ~FieldUser() = default;
    /** Non-zero while the flashlight is on. */
    virtual int fieldLightFlg() const = 0;
    /** Slot 1..3 of the scene's order list (listMC.sozaiMC1..3); null when there is none. */
    virtual plat::DisplayObject* fieldOrderSlot(int slot) const = 0;
    /** The scene's bag button. */
    virtual plat::DisplayObject* fieldBagButton() const = 0;
    /** Credits one unit of the material (stock and lifetime total, saved); a pick-up of the visit. */
    virtual void toCollect(int material) = 0;
    /** A pick-up of the visit already in the stock (banked at a suspension): counted, not credited. */
    virtual void countPickUp() = 0;
};
