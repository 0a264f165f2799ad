// web-tiles FOLDER: draws the page's pictures from the window's own tile art
// (tools/tilesheet) into FOLDER: tiles-1x.png, tiles-2x.png and tiles-3x.png,
// each a grid of 9 x 5 tiles of 29 x 39 pixels times the scale (the window's
// sheet in rows 0 to 3, the red fives of man, pin and sou in row 4; the cells
// no tile uses are transparent), and the icons icon-32.png, icon-192.png and
// icon-512.png. Run at build time.

#include "tools/tilesheet/TileArt.h"
#include "ui/TileGeometry.h"

#include <QGuiApplication>
#include <QPainter>
#include <cstdio>
#include <exception>
#include <string>

namespace {

constexpr int kColumns = 9;
constexpr int kRows = 5;

bool Save(const QImage& image, const std::string& path)
{
    if (!image.save(QString::fromStdString(path), "PNG")) {
        std::fprintf(stderr, "web-tiles: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

QImage Sprite(int scale)
{
    const int width = kCellWidth * scale;
    const int height = kCellHeight * scale;
    QImage sprite(kColumns * width, kRows * height, QImage::Format_ARGB32);
    sprite.fill(Qt::transparent);
    QPainter painter(&sprite);
    for (int cell = 0; cell < 35; ++cell)
        painter.drawImage((cell % kColumns) * width, (cell / kColumns) * height, TileArt::DrawCell(cell, scale));
    for (int suit = 0; suit < 3; ++suit)
        painter.drawImage(suit * width, 4 * height, TileArt::DrawRedFive(suit, scale));
    return sprite;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: web-tiles FOLDER\n");
        return 2;
    }
    QGuiApplication application(argc, argv);
    const std::string folder = argv[1];
    try {
        for (int scale = 1; scale <= 3; ++scale)
            if (!Save(Sprite(scale), folder + "/tiles-" + std::to_string(scale) + "x.png"))
                return 1;
        for (int size : { 32, 192, 512 })
            if (!Save(TileArt::DrawDesktopIcon(size), folder + "/icon-" + std::to_string(size) + ".png"))
                return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "web-tiles: %s\n", e.what());
        return 1;
    }
    return 0;
}
