// tilesheet PAI_BMP ICON_PNG: draws the default tile sheet as a 24-bit BMP
// and the program's icon as a 16-colour PNG. Run at build time.
#include "platform/BmpFile.h"
#include "tools/tilesheet/TileArt.h"

#include <QGuiApplication>
#include <cstdio>
#include <exception>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tilesheet PAI_BMP ICON_PNG\n");
        return 2;
    }
    QGuiApplication application(argc, argv);
    try {
        const std::vector<unsigned char> sheet = EncodeBmp24(TileArt::DrawSheet());
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(sheet.data()), static_cast<std::streamsize>(sheet.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "tilesheet: cannot write %s\n", argv[1]);
            return 1;
        }
        QImage icon = TileArt::DrawIcon();
        icon.setDotsPerMeterX(3780);
        icon.setDotsPerMeterY(3780);
        if (!icon.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
            std::fprintf(stderr, "tilesheet: cannot write %s\n", argv[2]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tilesheet: %s\n", e.what());
        return 1;
    }
    return 0;
}
