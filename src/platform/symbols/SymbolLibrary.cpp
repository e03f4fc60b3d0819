/*
 * Turns art files into a table of symbols keyed by name and builds display objects from it on
 * demand. Each load parses into a staged list, and commit checks that list together with the
 * symbols already held before moving anything in, so a refused load changes nothing. Building
 * recurses: a clip under construction asks for its placed children through createSymbol, which
 * leads back to createClip. Class bindings sit in their own map and may come before or after the
 * symbol they name, so commit and bindFactory both check that a bound symbol is a clip. Bitmap
 * pixels are made on first use and then shared.
 */
#include "platform/symbols/SymbolLibrary.h"

#include "platform/core/Error.h"
#include "platform/display/Container.h"
#include "platform/display/Graphics.h"
#include "platform/render/Bitmap.h"
#include "platform/render/BitmapData.h"
#include "platform/symbols/ArtParser.h"
#include "platform/symbols/GeneratedBitmap.h"
#include "platform/symbols/ShapeDrawing.h"
#include "platform/symbols/TextSymbol.h"
#include "platform/text/TextField.h"

#include <algorithm>
#include <cxxabi.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace plat {

namespace {

namespace fs = std::filesystem;

// Nested clips deeper than this are taken as runaway art (cycles are refused at load).
constexpr int kMaxNesting = 100;

// Makes a typeid name readable for error texts and returns the input unchanged when it cannot be
// demangled. __cxa_demangle allocates its result with malloc, so it is freed once copied; freeing
// the null of a failure does nothing.
std::string demangle(const char* name)
{
    int status = 0;
    char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string s = status == 0 && d ? d : name;
    std::free(d);
    return s;
}

std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    if (!in)
        throw DeveloperError(p.string() + ": cannot read the art file");
    std::ostringstream s;
    // Streaming an empty file sets the failbit on s, but str() still returns the empty text, so an
    // empty file reaches the parser as an empty string.
    s << in.rdbuf();
    return s.str();
}

// Levenshtein distance kept in a single row: the number of inserted, deleted or replaced bytes
// that turn a into b. "Buton" against "Button" gives 1.
int editDistance(const std::string& a, const std::string& b)
{
    std::vector<int> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = static_cast<int>(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        // diag holds the previous row's value at j - 1, which the write to row[j - 1] has already
        // replaced by the time row[j] needs it.
        int diag = row[0];
        row[0] = static_cast<int>(i);
        for (size_t j = 1; j <= b.size(); ++j) {
            int up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

// Parts defined inline in a clip carry a '#' in their name; they are kept out of name lists and
// spelling hints because nobody places them by hand.
bool isInline(const std::string& name) { return name.find('#') != std::string::npos; }

// Hands the timeline to the next MovieClip constructed, and takes it back if no clip took it.
struct PendingTimeline {
    PendingTimeline(std::shared_ptr<const Timeline> t, SymbolFactory* f) { MovieClip::pushPendingTimeline(std::move(t), f); }
    ~PendingTimeline() { MovieClip::popPendingTimeline(); }
};

// Counts one level of clip building for as long as it lives, so the count also drops when a
// constructor throws halfway.
struct DepthGuard {
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
    int& depth;
};

} // namespace

SymbolLibrary::SymbolLibrary() = default;
SymbolLibrary::~SymbolLibrary() = default;

// --- loading ----------------------------------------------------------------------

void SymbolLibrary::loadDirectory(const std::string& dir)
{
    // The error_code overload returns false instead of throwing, so a missing or unreadable path
    // ends in the same DeveloperError.
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        throw DeveloperError(dir + ": art directory not found");
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            files.push_back(e.path());
    // When the directory cannot be opened, the iterator starts out equal to the end and the loop
    // body never runs; the failure shows up only in ec.
    if (ec)
        throw DeveloperError(dir + ": cannot list the art directory (" + ec.message() + ")");
    // Directory order is unspecified. Sorting makes the load order, and so which of two duplicates
    // is reported, the same on every machine.
    std::sort(files.begin(), files.end());
    // All files are gathered before the single commit, so a clip may place a symbol from a file
    // that sorts later, and one bad file keeps the whole directory out.
    std::vector<SymbolDef> staged;
    for (auto& f : files) {
        auto defs = parseArtFile(readFile(f), f.string(), f.parent_path().string());
        for (auto& d : defs)
            staged.push_back(std::move(d));
    }
    commit(std::move(staged));
}

void SymbolLibrary::loadFile(const std::string& path)
{
    fs::path p(path);
    commit(parseArtFile(readFile(p), p.string(), p.parent_path().string()));
}

void SymbolLibrary::loadText(const std::string& text, const std::string& fileName, const std::string& baseDir)
{
    commit(parseArtFile(text, fileName, baseDir));
}

// Every check that can refuse the load runs before the first symbol is moved into m_symbols; a new
// check belongs above the last loop, or a failure would leave part of the load behind.
void SymbolLibrary::commit(std::vector<SymbolDef> staged)
{
    // Points into both m_symbols and staged without copying, so staged must not grow or be moved
    // from until validate has finished.
    std::map<std::string, const SymbolDef*> all;
    for (auto& [name, def] : m_symbols)
        all[name] = &def;
    for (auto& d : staged) {
        // emplace keeps an existing entry, so on a duplicate it->second is the earlier definition
        // and its file can be named. This catches duplicates within one load as well as against
        // earlier ones.
        auto [it, fresh] = all.emplace(d.name, &d);
        if (!fresh)
            throw DeveloperError(artErrorText(d.file, d.name, "", "defined twice (also in " + it->second->file + ")"));
    }
    validate(all);
    for (auto& d : staged) {
        // A class can be bound before its symbol is loaded, when bindFactory has no kind to check
        // yet. That case is caught here.
        auto b = m_bindings.find(d.name);
        if (b != m_bindings.end() && d.kind != SymbolKind::Clip)
            throw DeveloperError(artErrorText(d.file, d.name, "kind",
                                              "is a " + std::string(kindName(d.kind)) + " but class " +
                                                  b->second.className + " is bound to it (only clips take classes)"));
    }
    for (auto& d : staged) {
        // The key is a copy so that the stored definition keeps its own name, which later error
        // texts read.
        std::string name = d.name;
        m_symbols.emplace(std::move(name), std::move(d));
    }
}

void SymbolLibrary::validate(const std::map<std::string, const SymbolDef*>& all) const
{
    // Every placed symbol exists.
    for (auto& [name, def] : all) {
        if (def->kind != SymbolKind::Clip)
            continue;
        for (auto& ref : def->clip.references)
            if (!all.count(ref.symbol)) {
                std::string hint;
                // Starting at 4 lets through names at most 3 edits away. The strict comparison
                // below keeps the first of several equally close names in map order.
                int best = 4;
                for (auto& [other, unused] : all)
                    if (!isInline(other)) {
                        int d = editDistance(ref.symbol, other);
                        if (d < best) {
                            best = d;
                            hint = " (did you mean '" + other + "'?)";
                        }
                    }
                throw DeveloperError(artErrorText(def->file, name, ref.field, "unknown symbol '" + ref.symbol + "'" + hint));
            }
    }
    // No clip contains itself, directly or through others (it would be built forever).
    enum Mark { Unseen, Open, Done };
    // Open marks a clip on the current path, Done one whose whole subtree has been searched. A
    // name not yet in the map reads as Unseen, because operator[] creates it with value zero.
    std::map<std::string, Mark> marks;
    std::vector<std::string> chain;
    // Depth-first walk over clip placements. The at() lookups rely on the pass above having proved
    // that each referenced symbol exists.
    std::function<void(const std::string&)> visit = [&](const std::string& name) {
        marks[name] = Open;
        chain.push_back(name);
        const SymbolDef* def = all.at(name);
        for (auto& ref : def->clip.references) {
            const SymbolDef* target = all.at(ref.symbol);
            // Only clips place other symbols, so shapes, bitmaps and texts end the path.
            if (target->kind != SymbolKind::Clip)
                continue;
            Mark m = marks[ref.symbol];
            if (m == Open) {
                std::string loop;
                // The path is cut to start at the repeated clip. If Main places A, A places B and
                // B places A, the chain is Main, A, B and the message shows "A > B > A" without
                // Main.
                auto from = std::find(chain.begin(), chain.end(), ref.symbol);
                for (auto it = from; it != chain.end(); ++it)
                    loop += *it + " > ";
                throw DeveloperError(artErrorText(def->file, name, ref.field,
                                                  "'" + ref.symbol + "' contains itself (" + loop + ref.symbol + ")"));
            }
            // A Done clip is not searched again, so one placed in many clips costs a single visit.
            if (m == Unseen)
                visit(ref.symbol);
        }
        chain.pop_back();
        marks[name] = Done;
    };
    for (auto& [name, def] : all)
        if (def->kind == SymbolKind::Clip && marks[name] == Unseen)
            visit(name);
}

// --- queries ------------------------------------------------------------------------

bool SymbolLibrary::has(const std::string& name) const { return m_symbols.count(name) > 0; }

// The reference stays valid while more symbols are loaded, since std::map does not move its
// elements on insertion and nothing here erases them. create and createClip hold it while
// constructors run.
const SymbolDef& SymbolLibrary::require(const std::string& name) const
{
    auto it = m_symbols.find(name);
    if (it == m_symbols.end())
        throw DeveloperError("unknown symbol '" + name + "': no loaded art file defines it" + suggest(name));
    return it->second;
}

// Gives the closest loaded name as a ready-made message ending, or an empty string when none is
// within 3 edits.
std::string SymbolLibrary::suggest(const std::string& name) const
{
    std::string hint;
    int best = 4;
    for (auto& [other, unused] : m_symbols)
        if (!isInline(other)) {
            int d = editDistance(name, other);
            if (d < best) {
                best = d;
                hint = " (did you mean '" + other + "'?)";
            }
        }
    return hint;
}

SymbolKind SymbolLibrary::kind(const std::string& name) const { return require(name).kind; }

const std::string& SymbolLibrary::fileOf(const std::string& name) const { return require(name).file; }

std::vector<std::string> SymbolLibrary::symbolNames() const
{
    std::vector<std::string> out;
    for (auto& [name, def] : m_symbols)
        if (!isInline(name))
            out.push_back(name);
    return out;
}

std::shared_ptr<const Timeline> SymbolLibrary::timelineOf(const std::string& clipName) const
{
    const SymbolDef& d = require(clipName);
    if (d.kind != SymbolKind::Clip)
        throw DeveloperError(artErrorText(d.file, d.name, "kind", "is a " + std::string(kindName(d.kind)) + ", not a clip"));
    return d.clip.timeline;
}

// --- making -------------------------------------------------------------------------

Ref<DisplayObject> SymbolLibrary::create(const std::string& name)
{
    const SymbolDef& d = require(name);
    // With no default case, the compiler can warn when a new SymbolKind is not handled; the throw
    // after the switch covers a value outside the enumeration.
    switch (d.kind) {
    case SymbolKind::Clip: return createClip(name);
    case SymbolKind::Shape: {
        auto s = Shape::create();
        drawShape(d.shape.commands, s->graphics());
        return s;
    }
    case SymbolKind::Bitmap: return Bitmap::create(masterOf(d), d.bitmap.smoothing);
    case SymbolKind::Text: return makeTextField(d.text);
    }
    throw DeveloperError("symbol '" + name + "': unknown kind");
}

Ref<MovieClip> SymbolLibrary::createClip(const std::string& name)
{
    const SymbolDef& d = require(name);
    if (d.kind != SymbolKind::Clip)
        throw DeveloperError(artErrorText(d.file, d.name, "kind", "is a " + std::string(kindName(d.kind)) + ", not a clip"));
    // The load check cannot see clips that a bound class creates in its own constructor, so this
    // limit also stops those. With 100 clips already under construction, the next one is refused
    // before the counter rises.
    if (m_depth >= kMaxNesting)
        throw DeveloperError(artErrorText(d.file, d.name, "", "clips nested more than " + std::to_string(kMaxNesting) + " deep"));
    DepthGuard depth(m_depth);
    Ref<MovieClip> clip;
    {
        // Must be set up just before construction and end with this block: the MovieClip base
        // constructor picks the timeline up, and an unclaimed one must not reach a later,
        // unrelated clip.
        PendingTimeline pending(d.clip.timeline, this);
        auto b = m_bindings.find(name);
        clip = b == m_bindings.end() ? MovieClip::create() : b->second.make();
    }
    // Compares pointers to confirm that this instance took the timeline, rather than another
    // MovieClip constructed ahead of its base.
    if (clip->timeline() != d.clip.timeline.get())
        throw DeveloperError("class bound to symbol '" + name + "' did not take its timeline (it must construct its MovieClip base first)");
    return clip;
}

Ref<BitmapData> SymbolLibrary::createBitmapData(const std::string& name)
{
    const SymbolDef& d = require(name);
    if (d.kind != SymbolKind::Bitmap)
        throw DeveloperError(artErrorText(d.file, d.name, "kind", "is a " + std::string(kindName(d.kind)) + ", not a bitmap"));
    return masterOf(d)->clone();
}

// Returns the symbol's shared pixels, making them on first use and caching them in the definition
// even though it is const. A disposed master counts as missing and is made again on the next
// request.
Ref<BitmapData> SymbolLibrary::masterOf(const SymbolDef& d) const
{
    if (d.bitmap.master && !d.bitmap.master->disposed())
        return d.bitmap.master;
    if (!d.bitmap.file.empty()) {
        try {
            d.bitmap.master = BitmapData::loadPNG(d.bitmap.file);
        } catch (const DeveloperError& e) {
            // Wrapped again so the message names the art file, the symbol and its "file" field as
            // well as the loading problem.
            throw DeveloperError(artErrorText(d.file, d.name, "file", e.what()));
        }
    } else {
        d.bitmap.master = generateBitmap(d.bitmap);
    }
    return d.bitmap.master;
}

void SymbolLibrary::throwWrongType(const std::string& name, const char* type) const
{
    const SymbolDef& d = require(name);
    auto b = m_bindings.find(name);
    std::string what = b != m_bindings.end() ? "class " + b->second.className : std::string("a plain ") + kindName(d.kind);
    throw DeveloperError("symbol '" + name + "' (" + d.file + ") is made as " + what + ", not as " + demangle(type));
}

// --- class binding --------------------------------------------------------------------

void SymbolLibrary::bindFactory(const std::string& symbol, const std::string& className,
                                std::function<Ref<MovieClip>()> make)
{
    // className arrives as the raw typeid name; the readable form is what gets stored, so later
    // messages use it as it is.
    std::string cls = demangle(className.c_str());
    auto it = m_bindings.find(symbol);
    if (it != m_bindings.end())
        throw DeveloperError("symbol '" + symbol + "' is already bound to class " + it->second.className +
                             " (binding " + cls + ")");
    // A symbol that is not loaded yet is accepted here, and commit checks its kind when it
    // arrives.
    auto d = m_symbols.find(symbol);
    if (d != m_symbols.end() && d->second.kind != SymbolKind::Clip)
        throw DeveloperError(artErrorText(d->second.file, symbol, "kind",
                                          "is a " + std::string(kindName(d->second.kind)) + "; class " + cls +
                                              " can only be bound to a clip"));
    m_bindings[symbol] = Binding{cls, std::move(make)};
}

} // namespace plat
