#pragma once
// The art as data: symbols (clips, shapes, bitmaps, text fields) read from
// JSON art files and made by name at run time. The format is described in
// docs/art-format.md.
//
// Loading is all or nothing per call: a malformed file, a placement of an
// unknown symbol or a clip that contains itself is a DeveloperError naming
// the file, the symbol and the field, and leaves the library as it was.
//
// C++ classes are bound to clip symbols with one explicit call each, made
// from the game's own registration function (never static self-registration):
//
//     void registerGameSymbols(plat::SymbolLibrary& lib)
//     {
//         lib.bindClass<GameScene>("GameScene");
//         lib.bindClass<Loading>("Loading");
//     }
//
// A bound class derives from MovieClip and has a default constructor that the
// library can reach (public, or befriend plat::SymbolLibrary). When the library
// makes it, the MovieClip base constructor has already built frame 1's
// editor-placed children, so the derived constructor can look them up with
// child<T>("name"). Editor-placed children whose symbols are bound are built
// as their classes too.
//
// The library must outlive every clip it made: clips ask it for the children
// of the frames they enter.
#include "platform/display/MovieClip.h"
#include "platform/symbols/SymbolDefs.h"

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace plat {

class BitmapData;

class SymbolLibrary : public SymbolFactory {
public:
    SymbolLibrary();
    ~SymbolLibrary() override;
    SymbolLibrary(const SymbolLibrary&) = delete;
    SymbolLibrary& operator=(const SymbolLibrary&) = delete;

    // --- loading --------------------------------------------------------------
    /** Loads every *.json file directly in dir (in name order) and checks every reference. */
    void loadDirectory(const std::string& dir);
    /** Loads one art file and checks every reference. */
    void loadFile(const std::string& path);
    /**
     * Loads art from text as if read from fileName (tests, tools); relative
     * bitmap files resolve against baseDir. References are checked against
     * everything loaded so far.
     */
    void loadText(const std::string& text, const std::string& fileName, const std::string& baseDir = ".");

    // --- queries ----------------------------------------------------------------
    bool has(const std::string& name) const;
    /** Throws a DeveloperError for an unknown symbol. */
    SymbolKind kind(const std::string& name) const;
    /** The art file that defines the symbol. */
    const std::string& fileOf(const std::string& name) const;
    /** Names of the symbols from the art files, sorted (inline parts of clips, named "Clip#layer@frame", left out). */
    std::vector<std::string> symbolNames() const;
    /** The timeline of a clip symbol (shared by all its instances). */
    std::shared_ptr<const Timeline> timelineOf(const std::string& clipName) const;

    // --- making -----------------------------------------------------------------
    /**
     * A new instance: a clip (as its bound class, if any), a Shape, a Bitmap
     * (showing the symbol's shared pixels) or a text field. Unknown symbols
     * are a DeveloperError.
     */
    Ref<DisplayObject> create(const std::string& name);
    /** A new instance of a clip symbol; a DeveloperError when it is not a clip. */
    Ref<MovieClip> createClip(const std::string& name);
    /** create(name) as T; a DeveloperError naming the symbol when the instance is not a T. */
    template <class T> Ref<T> createAs(const std::string& name)
    {
        Ref<DisplayObject> o = create(name);
        if (auto* t = dynamic_cast<T*>(o.get()))
            return Ref<T>(t);
        throwWrongType(name, typeid(T).name());
    }
    /** New pixels of a bitmap symbol: a private copy the caller may change. */
    Ref<BitmapData> createBitmapData(const std::string& name);

    /** SymbolFactory: clips build their timeline children through this. */
    Ref<DisplayObject> createSymbol(const std::string& name) override { return create(name); }

    // --- class binding ------------------------------------------------------------
    /** Makes the clip symbol `symbol` as a T from now on. Binding a symbol twice is a DeveloperError. */
    template <class T> void bindClass(const std::string& symbol)
    {
        static_assert(std::is_base_of_v<MovieClip, T>, "a bound class derives from plat::MovieClip");
        bindFactory(symbol, typeid(T).name(), []() -> Ref<MovieClip> { return adopt(new T()); });
    }
    bool isBound(const std::string& symbol) const { return m_bindings.count(symbol) > 0; }

private:
    struct Binding {
        std::string className;
        std::function<Ref<MovieClip>()> make;
    };
    void bindFactory(const std::string& symbol, const std::string& className, std::function<Ref<MovieClip>()> make);
    void commit(std::vector<SymbolDef> staged);
    void validate(const std::map<std::string, const SymbolDef*>& all) const;
    const SymbolDef& require(const std::string& name) const;
    Ref<BitmapData> masterOf(const SymbolDef& d) const;
    [[noreturn]] void throwWrongType(const std::string& name, const char* type) const;
    std::string suggest(const std::string& name) const;

    std::map<std::string, SymbolDef> m_symbols;
    std::map<std::string, Binding> m_bindings;
    int m_depth = 0; // nesting of clips being built, against runaway art
};

} // namespace plat
