// Bakes the vector sources in pictures.json into the PNG placeholder pictures
// of assets/art/images, with the game's own renderer and fonts:
//
//     make_placeholder_images <repo root> [contact-sheet.png]
//
// Real art replaces the PNGs; this tool only exists so the placeholders can
// be changed and made again.
#include "platform/core/Error.h"
#include "platform/display/MovieClip.h"
#include "platform/render/BitmapData.h"
#include "platform/symbols/SymbolLibrary.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

void bake(plat::SymbolLibrary& lib, const std::string& clip, int w, int h, const std::filesystem::path& out)
{
    plat::Ref<plat::MovieClip> c = lib.createClip(clip);
    plat::Ref<plat::BitmapData> bmp = plat::BitmapData::create(w, h, true, 0x00000000);
    bmp->draw(*c, {}, {}, std::nullopt, true);
    std::vector<uint8_t> png = bmp->encodePNG();
    std::ofstream f(out, std::ios::binary);
    f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!f)
        throw plat::DeveloperError("cannot write " + out.string());
    std::cout << out.string() << " (" << png.size() << " bytes)\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: make_placeholder_images <repo root> [contact-sheet.png]\n";
        return 2;
    }
    try {
        std::filesystem::path root = argv[1];
        plat::SymbolLibrary lib;
        lib.loadFile((root / "tools/placeholder_art/pictures.json").string());
        std::filesystem::path images = root / "assets/art/images";
        std::filesystem::create_directories(images);
        for (int n = 1; n <= 30; ++n)
            bake(lib, "PicSozai_" + std::to_string(n), 100, 100, images / ("sozai_" + std::to_string(n) + ".png"));
        bake(lib, "PicSns", 600, 600, images / "sns.png");
        if (argc == 3) {
            // All materials side by side on a mid-grey ground, to compare them at a glance.
            plat::Ref<plat::BitmapData> sheet = plat::BitmapData::create(1000, 300, false, 0xff606060);
            for (int n = 1; n <= 30; ++n) {
                plat::Ref<plat::MovieClip> c = lib.createClip("PicSozai_" + std::to_string(n));
                sheet->draw(*c, plat::Matrix::translation(((n - 1) % 10) * 100, ((n - 1) / 10) * 100), {}, std::nullopt, true);
            }
            std::vector<uint8_t> png = sheet->encodePNG();
            std::ofstream(argv[2], std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
