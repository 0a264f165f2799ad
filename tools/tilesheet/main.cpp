// tilesheet PAI_BMP ICON_ICO ICON_PNG: draws the default tile sheet as a 24-bit
// BMP and the program's 16-colour icon twice: as a Windows icon, which the
// program holds as its resource, and as a 32 x 32 PNG.
// tilesheet --icons SIZE PNG [SIZE PNG...]: the icon in full colour at each
// size, for the desktop's menus and the software centres.
// Run at build time.
#include "platform/BmpWriter.h"
#include "tools/tilesheet/TileArt.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

bool SavePng(QImage image, const char* path)
{
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    if (!image.save(QString::fromLocal8Bit(path), "PNG")) {
        std::fprintf(stderr, "tilesheet: cannot write %s\n", path);
        return false;
    }
    return true;
}

int WriteDesktopIcons(int count, char** pairs)
{
    for (int i = 0; i + 1 < count; i += 2) {
        char* end = nullptr;
        const long size = std::strtol(pairs[i], &end, 10);
        if (*end != '\0' || size < 16 || size > 1024) {
            std::fprintf(stderr, "tilesheet: bad icon size %s\n", pairs[i]);
            return 2;
        }
        if (!SavePng(TileArt::DrawDesktopIcon(static_cast<int>(size)), pairs[i + 1]))
            return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool icons = argc >= 2 && std::strcmp(argv[1], "--icons") == 0;
    if (icons ? argc < 4 || argc % 2 != 0 : argc != 4) {
        std::fprintf(stderr, "usage: tilesheet PAI_BMP ICON_ICO ICON_PNG\n"
                             "       tilesheet --icons SIZE PNG [SIZE PNG...]\n");
        return 2;
    }
    QGuiApplication application(argc, argv);
    try {
        if (icons)
            return WriteDesktopIcons(argc - 2, argv + 2);
        if (!WriteFile(argv[1], EncodeBmp24(TileArt::DrawSheet())))
            return 1;
        const QImage icon = TileArt::DrawIcon();
        if (!WriteFile(argv[2], EncodeIcon16(icon)) || !SavePng(icon, argv[3]))
            return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tilesheet: %s\n", e.what());
        return 1;
    }
    return 0;
}
