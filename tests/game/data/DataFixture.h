#pragma once
// A small, valid set of TextMasta fields built in code, so rule tests do not
// depend on the shipped content; and helpers for stores in a temporary folder.
#include "game/data/MasterTexts.h"
#include "platform/core/Error.h"
#include "platform/store/PersistentStore.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fixture {

/** Lines joined with carriage returns, as a text field reports them. */
std::string lines(const std::vector<std::string>& ls);

/**
 * Every table and script the registry needs. Material k cools for 60 * k
 * seconds; order o wants materials 1..3 of location 1 or 2 with counts 1, 2
 * and 3; step s offers 3s-2, 3s-1, 3s; location a >= 3 opens on any order of
 * step a - 2, location 10 on orders 25 and 28 together; orders 32 and 33 need
 * 1 and 2 clears and 33 needs 32. Every phenomenon can happen anywhere at
 * once, except the hosted ones, which sit at their hosts' places.
 */
MasterTexts texts();

/** The shipped content of assets/content. */
MasterTexts shippedTexts();

/** A folder that is removed with this object. */
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return m_path; }
    /** Opens (a fresh object on) the SQLite store "omu" in this folder, as a new app launch does. */
    std::unique_ptr<plat::PersistentStore> openStore(const std::string& name = "omu") const;

private:
    std::filesystem::path m_path;
};

} // namespace fixture
