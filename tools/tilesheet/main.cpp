// tilesheet PAI_BMP ICON_ICO ICON_PNG: draws the default tile sheet as a 24-bit
// BMP and the program's 16-colour icon twice: as a Windows icon, which the
// program holds as its resource, and as a PNG for the desktop's menus. Run at
// build time.
#include "platform/BmpWriter.h"
#include "tools/tilesheet/TileArt.h"

#include <QGuiApplication>
#include <cstdio>
#include <exception>
#include <fstream>

namespace {

bool WriteFile(const char* path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (bytes.empty() || !out) {
        std::fprintf(stderr, "tilesheet: cannot write %s\n", path);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: tilesheet PAI_BMP ICON_ICO ICON_PNG\n");
        return 2;
    }
    QGuiApplication application(argc, argv);
    try {
        if (!WriteFile(argv[1], EncodeBmp24(TileArt::DrawSheet())))
            return 1;
        QImage icon = TileArt::DrawIcon();
        if (!WriteFile(argv[2], EncodeIcon16(icon)))
            return 1;
        icon.setDotsPerMeterX(3780);
        icon.setDotsPerMeterY(3780);
        if (!icon.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
            std::fprintf(stderr, "tilesheet: cannot write %s\n", argv[3]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tilesheet: %s\n", e.what());
        return 1;
    }
    return 0;
}
