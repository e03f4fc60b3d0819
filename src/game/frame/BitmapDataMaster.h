#pragma once
// The pictures the game takes from the art's library by name: material images
// at full and header size, location backgrounds per stage level, the
// will-o'-wisp clip kinds of the cemetery and the share picture.
//
// Material images, their header copies, the wisp kinds and the share picture
// are made on first request and kept for the whole run; every display object
// that shows one shares the same pixels, so nobody may draw into them.
// Backgrounds are large and asked for rarely: each request makes a new one,
// which the caller owns.
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace plat {
class BitmapData;
class MovieClip;
class SymbolLibrary;
} // namespace plat

class Pro;

/** A library clip symbol from which callers make as many clips as they need. */
class ClipClass {
public:
    ClipClass() = default;
    ClipClass(plat::SymbolLibrary& library, std::string symbol) : m_library(&library), m_symbol(std::move(symbol)) {}

    /** A new, independent clip of the symbol (as its bound class, if any). */
    plat::Ref<plat::MovieClip> create() const;
    const std::string& symbol() const { return m_symbol; }
    explicit operator bool() const { return m_library != nullptr; }

private:
    plat::SymbolLibrary* m_library = nullptr; // the library outlives the cache that hands these out
    std::string m_symbol;
};

class BitmapDataMaster {
public:
    static constexpr int WISP_KINDS = 10;
    static constexpr double HEADER_SCALE = 0.8;

    /** Reads the material count of the registry; the library must outlive this object. */
    BitmapDataMaster(plat::SymbolLibrary& library, const Pro& pro);
    /** With an explicit material count (tests, tools). */
    BitmapDataMaster(plat::SymbolLibrary& library, int sozaiNums);

    /** The number of materials, copied at construction. */
    const int SOZAI_NUMS;

    /**
     * The picture of material n, clamped to 1..SOZAI_NUMS; a material without
     * a picture of its own gets a copy of material 1's. Cached.
     */
    plat::Ref<plat::BitmapData> getSozaiImage(int n);
    /** The same picture at 0.8 scale (fractions cut). Cached. */
    plat::Ref<plat::BitmapData> getSozaiImageForHeader(int n);
    /**
     * A new background of location area (clamped to 1..10) at pattern (the
     * stage level, not clamped); null when the art has no such picture.
     */
    plat::Ref<plat::BitmapData> getHaikei(int area, int pattern);
    /** The clip kind k (clamped to 1..10) of the will-o'-wisps. Cached. */
    const ClipClass& getWilloWispClass(int k);
    /** The picture sent with every share. Cached. */
    plat::Ref<plat::BitmapData> getSnsImage();

private:
    int clampSozai(int n) const;
    plat::Ref<plat::BitmapData> makeFixed(const std::string& symbol);

    plat::SymbolLibrary& m_library;
    std::vector<plat::Ref<plat::BitmapData>> m_sozaiImages;  // slot 0 stays empty
    std::vector<plat::Ref<plat::BitmapData>> m_headerImages; // slot 0 stays empty
    std::vector<ClipClass> m_wispClasses;                    // slot 0 stays empty
    plat::Ref<plat::BitmapData> m_snsImage;
};
