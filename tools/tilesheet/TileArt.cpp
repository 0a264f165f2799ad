#include "tools/tilesheet/TileArt.h"

#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace TileArt {

namespace {

    const QColor kOutline(70, 56, 40);
    const QColor kFaceTop(255, 253, 245);
    const QColor kFaceBottom(238, 229, 203);
    const QColor kFaceEdge(205, 192, 158);
    const QColor kBack(34, 118, 132);
    const QColor kBackDark(20, 78, 90);
    const QColor kBackLight(88, 164, 176);
    const QColor kInk(26, 32, 56);
    const QColor kRed(196, 26, 38);
    const QColor kGreen(22, 122, 58);
    const QColor kBlue(28, 66, 156);
    const QColor kGold(226, 166, 48);
    const QColor kPanelGrey(239, 239, 239);
    const QColor kSlot(0, 100, 0);
    const QColor kSlotEdge(92, 170, 92);

    // The tile's face, where its design goes, in cell coordinates.
    constexpr double kFaceLeft = 3;
    constexpr double kFaceRight = 26;
    constexpr double kFaceTopY = 3;
    constexpr double kFaceBottomY = 31;
    constexpr double kFaceCentreX = (kFaceLeft + kFaceRight) / 2;
    constexpr double kFaceCentreY = (kFaceTopY + kFaceBottomY) / 2;

    QString JapaneseFamily()
    {
        const QStringList families = QFontDatabase::families();
        for (const char* wanted : { "IPAGothic", "IPAPGothic", "IPAexGothic", "Noto Sans CJK JP", "VL Gothic", "TakaoGothic" })
            if (families.contains(QString::fromLatin1(wanted)))
                return QString::fromLatin1(wanted);
        const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
        if (!japanese.isEmpty())
            return japanese.first();
        throw std::runtime_error("no Japanese font found (install fonts-ipafont-gothic)");
    }

    QFont GlyphFont()
    {
        QFont font(JapaneseFamily());
        font.setPixelSize(64); // outlines are taken large and scaled down, so hinting plays no part
        return font;
    }

    QPainterPath GlyphPath(const QString& text)
    {
        static const QFont font = GlyphFont();
        QPainterPath path;
        path.addText(0, 0, font, text);
        return path;
    }

    // Fills a glyph outline, scaled by `scale` from its 64-pixel design and
    // centred on `centre`; `weight` strokes it too, to make the thin strokes of
    // a small kanji hold up.
    void DrawGlyph(QPainter& painter, const QString& text, QPointF centre, double scale, QColor colour, double weight)
    {
        const QPainterPath path = GlyphPath(text);
        const QRectF bounds = path.boundingRect();
        QTransform transform;
        transform.translate(centre.x(), centre.y());
        transform.scale(scale, scale);
        transform.translate(-bounds.center().x(), -bounds.center().y());
        const QPainterPath placed = transform.map(path);
        painter.setBrush(colour);
        if (weight > 0)
            painter.setPen(QPen(colour, weight, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        else
            painter.setPen(Qt::NoPen);
        painter.drawPath(placed);
    }

    // The scale at which a glyph's taller side measures `height` pixels.
    double ScaleFor(const QString& text, double height)
    {
        const QRectF bounds = GlyphPath(text).boundingRect();
        return height / std::max(bounds.width(), bounds.height());
    }

    // An ivory tile with a dark rim and a teal back showing below its face. The
    // outer corners stay square, since the cell meets the panel's grey on the
    // sheet and the window's green elsewhere; the face inside is rounded.
    void DrawTileBody(QPainter& painter)
    {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kOutline);
        painter.drawRect(0, 0, kCellWidth, kCellHeight);

        // The back, seen below the face as the tile's thickness.
        QLinearGradient back(0, 30, 0, 38);
        back.setColorAt(0, kBackLight);
        back.setColorAt(0.45, kBack);
        back.setColorAt(1, kBackDark);
        painter.setBrush(back);
        painter.drawRoundedRect(QRectF(1, 26, 27, 12), 2.2, 2.2);

        QLinearGradient face(0, 1, 0, 34);
        face.setColorAt(0, kFaceTop);
        face.setColorAt(1, kFaceBottom);
        painter.setBrush(kFaceEdge);
        painter.drawRoundedRect(QRectF(1, 1, 27, 34), 2.2, 2.2);
        painter.setBrush(face);
        painter.drawRoundedRect(QRectF(1, 1, 27, 33), 2.2, 2.2);
        // A catch of light along the top and left edges.
        painter.setPen(QPen(QColor(255, 255, 255), 1));
        painter.drawLine(QPointF(3, 1.5), QPointF(26, 1.5));
        painter.drawLine(QPointF(1.5, 3), QPointF(1.5, 31));
        painter.setPen(Qt::NoPen);
    }

    // ---- Man: a numeral over 萬.

    void DrawMan(QPainter& painter, int rank)
    {
        static const std::array<const char*, 9> kNumerals = { "一", "二", "三", "四", "五", "六", "七", "八", "九" };
        const QString numeral = QString::fromUtf8(kNumerals[static_cast<std::size_t>(rank - 1)]);
        // Every numeral is drawn at the scale that makes 八 fill its box, so that
        // 一 stays a single stroke instead of growing to the box's height.
        static const double numeral_scale = ScaleFor(QString::fromUtf8("八"), 13.0);
        // 一, 二 and 三 are wide and flat; they sit centred in the numeral's box.
        DrawGlyph(painter, numeral, QPointF(kFaceCentreX, 9.6), numeral_scale, kInk, 0.9);
        static const double man_scale = ScaleFor(QString::fromUtf8("萬"), 15.5);
        DrawGlyph(painter, QString::fromUtf8("萬"), QPointF(kFaceCentreX, 23.4), man_scale, kRed, 0.55);
    }

    // ---- Pin: circles.

    void DrawCircle(QPainter& painter, QPointF centre, double radius, QColor colour)
    {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(centre, radius, radius);
        painter.setBrush(kFaceTop);
        painter.drawEllipse(centre, radius * 0.64, radius * 0.64);
        painter.setBrush(colour);
        painter.drawEllipse(centre, radius * 0.38, radius * 0.38);
    }

    void DrawBigCircle(QPainter& painter)
    {
        const QPointF c(kFaceCentreX, kFaceCentreY);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kBlue);
        painter.drawEllipse(c, 10.5, 10.5);
        painter.setBrush(kFaceTop);
        painter.drawEllipse(c, 9.0, 9.0);
        // Eight petals between the rings.
        painter.setBrush(kGreen);
        for (int i = 0; i < 8; ++i) {
            const double angle = i * M_PI / 4;
            painter.drawEllipse(QPointF(c.x() + 6.9 * std::cos(angle), c.y() + 6.9 * std::sin(angle)), 1.5, 1.5);
        }
        painter.setBrush(kRed);
        painter.drawEllipse(c, 4.6, 4.6);
        painter.setBrush(kFaceTop);
        painter.drawEllipse(c, 2.7, 2.7);
        painter.setBrush(kRed);
        painter.drawEllipse(c, 1.3, 1.3);
    }

    struct Dot {
        double x;
        double y;
        QColor colour;
    };

    void DrawPin(QPainter& painter, int rank)
    {
        const double r2 = 5.6, r4 = 5.0, r = 4.1, rs = 3.55;
        std::vector<Dot> dots;
        double radius = r;
        switch (rank) {
        case 1:
            DrawBigCircle(painter);
            return;
        case 2:
            radius = r2;
            dots = { { 14.5, 10.5, kBlue }, { 14.5, 23.5, kGreen } };
            break;
        case 3:
            radius = 4.4;
            dots = { { 8.3, 8.3, kBlue }, { 14.5, 17, kRed }, { 20.7, 25.7, kGreen } };
            break;
        case 4:
            radius = r4;
            dots = { { 9.0, 10.5, kBlue }, { 20.0, 10.5, kGreen }, { 9.0, 23.5, kGreen }, { 20.0, 23.5, kBlue } };
            break;
        case 5:
            radius = 4.0;
            dots = { { 8.6, 8.6, kBlue }, { 20.4, 8.6, kGreen }, { 14.5, 17, kRed }, { 8.6, 25.4, kGreen }, { 20.4, 25.4, kBlue } };
            break;
        case 6:
            radius = 3.9;
            dots = { { 9.6, 7.4, kGreen }, { 19.4, 7.4, kGreen }, { 9.6, 17.6, kRed }, { 19.4, 17.6, kRed }, { 9.6, 26.4, kRed }, { 19.4, 26.4, kRed } };
            break;
        case 7:
            radius = rs;
            dots = { { 7.0, 6.0, kGreen }, { 14.5, 8.6, kGreen }, { 22.0, 11.2, kGreen },
                { 9.9, 19.2, kRed }, { 19.1, 19.2, kRed }, { 9.9, 27.0, kRed }, { 19.1, 27.0, kRed } };
            break;
        case 8:
            radius = rs;
            for (int row = 0; row < 4; ++row)
                for (double x : { 9.9, 19.1 })
                    dots.push_back({ x, 6.3 + 7.1 * row, kBlue });
            break;
        case 9:
            radius = rs;
            for (int row = 0; row < 3; ++row)
                for (double x : { 7.3, 14.5, 21.7 })
                    dots.push_back({ x, 8.0 + 9.0 * row, row == 0 ? kBlue : row == 1 ? kRed
                                                                                     : kGreen });
            break;
        }
        for (const Dot& dot : dots)
            DrawCircle(painter, QPointF(dot.x, dot.y), radius, dot.colour);
    }

    // ---- Sou: bamboo sticks, and a bird for the one.

    void DrawStick(QPainter& painter, QPointF centre, double height, QColor colour, double angle_degrees = 0, double w = 3.8)
    {
        painter.save();
        painter.translate(centre);
        painter.rotate(angle_degrees);
        const QRectF body(-w / 2, -height / 2, w, height);
        painter.setPen(QPen(colour.darker(150), 0.7));
        painter.setBrush(colour);
        painter.drawRoundedRect(body, 1.6, 1.6);
        // The node in the middle and the lighter pith along the stick.
        painter.setPen(QPen(colour.lighter(165), 0.8));
        painter.drawLine(QPointF(0, -height / 2 + 1.6), QPointF(0, -1.2));
        painter.drawLine(QPointF(0, 1.2), QPointF(0, height / 2 - 1.6));
        painter.setPen(QPen(colour.darker(170), 1.0));
        painter.drawLine(QPointF(-w / 2, 0), QPointF(w / 2, 0));
        painter.restore();
    }

    void DrawBird(QPainter& painter)
    {
        painter.setPen(Qt::NoPen);
        // Tail feathers fanning up to the right.
        for (int i = 0; i < 3; ++i) {
            const QColor c = i == 1 ? kBlue : kGreen;
            painter.save();
            painter.translate(17, 20.5);
            painter.rotate(-66 + 26 * i);
            painter.setBrush(c);
            painter.drawEllipse(QRectF(0, -2.1, 9.0, 4.2));
            painter.setBrush(kGold);
            painter.drawEllipse(QPointF(6.9, 0), 1.3, 1.3);
            painter.restore();
        }
        // Body and wing.
        painter.setBrush(kGreen);
        painter.drawEllipse(QRectF(7, 15, 13, 10));
        painter.setBrush(QColor(70, 160, 90));
        painter.drawEllipse(QRectF(11, 17, 7.5, 5));
        // Neck and head, a red crest, a gold beak, an eye.
        painter.setBrush(kGreen);
        painter.drawEllipse(QRectF(6.5, 11, 5, 8));
        painter.setBrush(kRed);
        painter.drawEllipse(QPointF(8.6, 9.4), 3.1, 3.1);
        painter.drawEllipse(QPointF(10.2, 5.6), 1.1, 1.1);
        QPainterPath beak;
        beak.moveTo(6.0, 8.6);
        beak.lineTo(2.8, 10.0);
        beak.lineTo(6.2, 10.8);
        beak.closeSubpath();
        painter.setBrush(kGold);
        painter.drawPath(beak);
        painter.setBrush(kFaceTop);
        painter.drawEllipse(QPointF(8.4, 8.9), 0.9, 0.9);
        painter.setBrush(kInk);
        painter.drawEllipse(QPointF(8.3, 8.9), 0.45, 0.45);
        // Legs.
        painter.setPen(QPen(kRed, 1.0, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(11.5, 24.5), QPointF(10.5, 29.5));
        painter.drawLine(QPointF(14.5, 24.5), QPointF(15.0, 29.5));
        painter.drawLine(QPointF(8.5, 29.5), QPointF(17, 29.5));
    }

    void DrawSou(QPainter& painter, int rank)
    {
        const double tall = 11.5, mid = 8.2;
        const double top = 10.2, bottom = 23.8;
        switch (rank) {
        case 1:
            DrawBird(painter);
            break;
        case 2:
            DrawStick(painter, { 14.5, top }, tall, kGreen);
            DrawStick(painter, { 14.5, bottom }, tall, kBlue);
            break;
        case 3:
            DrawStick(painter, { 14.5, top }, tall, kGreen);
            DrawStick(painter, { 9.5, bottom }, tall, kBlue);
            DrawStick(painter, { 19.5, bottom }, tall, kBlue);
            break;
        case 4:
            for (double y : { top, bottom }) {
                DrawStick(painter, { 9.5, y }, tall, y == top ? kGreen : kBlue);
                DrawStick(painter, { 19.5, y }, tall, y == top ? kBlue : kGreen);
            }
            break;
        case 5:
            for (double y : { top, bottom }) {
                DrawStick(painter, { 7.8, y }, tall, y == top ? kGreen : kBlue);
                DrawStick(painter, { 21.2, y }, tall, y == top ? kBlue : kGreen);
            }
            DrawStick(painter, { 14.5, 17 }, tall, kRed);
            break;
        case 6:
            for (double x : { 8.0, 14.5, 21.0 }) {
                DrawStick(painter, { x, top }, tall, kGreen);
                DrawStick(painter, { x, bottom }, tall, kBlue);
            }
            break;
        case 7:
            DrawStick(painter, { 14.5, 7.6 }, mid, kRed);
            for (double x : { 8.0, 14.5, 21.0 }) {
                DrawStick(painter, { x, 17.3 }, mid, kGreen);
                DrawStick(painter, { x, 26.7 }, mid, kBlue);
            }
            break;
        case 8:
            // The upper four lean into a peak, the lower four open into a valley.
            // Narrower sticks, so that the leaning ones keep clear of the upright.
            DrawStick(painter, { 5.4, top }, tall, kGreen, 0, 3.3);
            DrawStick(painter, { 11.9, top }, 10.5, kGreen, 20, 3.3);
            DrawStick(painter, { 17.1, top }, 10.5, kGreen, -20, 3.3);
            DrawStick(painter, { 23.6, top }, tall, kGreen, 0, 3.3);
            DrawStick(painter, { 5.4, bottom }, tall, kBlue, 0, 3.3);
            DrawStick(painter, { 11.9, bottom }, 10.5, kBlue, -20, 3.3);
            DrawStick(painter, { 17.1, bottom }, 10.5, kBlue, 20, 3.3);
            DrawStick(painter, { 23.6, bottom }, tall, kBlue, 0, 3.3);
            break;
        case 9:
            for (int row = 0; row < 3; ++row)
                for (double x : { 8.0, 14.5, 21.0 })
                    DrawStick(painter, { x, 7.6 + 9.4 * row }, mid, x == 14.5 ? kRed : (row == 1 ? kBlue : kGreen));
            break;
        }
    }

    // ---- Honours.

    void DrawWhite(QPainter& painter)
    {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(kBlue, 1.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawRect(QRectF(7.3, 7.8, 14.4, 19.4));
        painter.setPen(QPen(kBlue, 0.8, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawRect(QRectF(9.6, 10.1, 9.8, 14.8));
    }

    void DrawHonour(QPainter& painter, int honour)
    {
        struct HonourFace {
            const char* glyph;
            QColor colour;
        };
        static const std::array<HonourFace, 7> kFaces = { {
            { "東", kInk },
            { "南", kInk },
            { "西", kInk },
            { "北", kInk },
            { "白", kBlue },
            { "發", kGreen },
            { "中", kRed },
        } };
        if (honour == 4) {
            DrawWhite(painter);
            return;
        }
        const HonourFace& face = kFaces[static_cast<std::size_t>(honour)];
        const QString glyph = QString::fromUtf8(face.glyph);
        // All honours share one scale, so that the four winds look alike in size.
        static const double scale = ScaleFor(QString::fromUtf8("東"), 21.0);
        DrawGlyph(painter, glyph, QPointF(kFaceCentreX, kFaceCentreY), scale, face.colour, 1.0);
    }

    // The marker of an empty place in the hand strip: a recess in the window's
    // green rather than a tile, so that it never reads as a held White.
    void DrawEmptyPlace(QPainter& painter)
    {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 128, 0));
        painter.drawRect(0, 0, kCellWidth, kCellHeight);
        painter.setBrush(kSlot);
        painter.setPen(QPen(kSlotEdge, 1.0, Qt::DashLine));
        painter.drawRoundedRect(QRectF(1.5, 1.5, 26, 36), 3, 3);
    }

    void DrawCell(QPainter& painter, int cell)
    {
        if (cell == 34) {
            DrawEmptyPlace(painter);
            return;
        }
        if (cell == 35) {
            painter.fillRect(0, 0, kCellWidth, kCellHeight, kPanelGrey);
            return;
        }
        DrawTileBody(painter);
        const int rank = cell % 9 + 1;
        switch (cell / 9) {
        case 0:
            DrawMan(painter, rank);
            break;
        case 1:
            DrawPin(painter, rank);
            break;
        case 2:
            DrawSou(painter, rank);
            break;
        default:
            DrawHonour(painter, cell - 27);
            break;
        }
    }

} // namespace

QImage DrawSheet()
{
    QImage sheet(kSheetColumns * kCellWidth, kSheetRows * kCellHeight, QImage::Format_RGB32);
    sheet.fill(kPanelGrey);
    for (int cell = 0; cell < kSheetColumns * kSheetRows; ++cell) {
        // Each cell is painted on its own, so nothing of one reaches the next.
        QImage art(kCellWidth, kCellHeight, QImage::Format_RGB32);
        art.fill(kPanelGrey);
        {
            QPainter painter(&art);
            painter.setRenderHint(QPainter::Antialiasing);
            DrawCell(painter, cell);
        }
        QPainter painter(&sheet);
        painter.drawImage((cell % kSheetColumns) * kCellWidth, (cell / kSheetColumns) * kCellHeight, art);
    }
    return sheet;
}

QImage DrawCell(int cell, int scale)
{
    QImage art(kCellWidth * scale, kCellHeight * scale, QImage::Format_RGB32);
    art.fill(kPanelGrey);
    QPainter painter(&art);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    DrawCell(painter, cell);
    return art;
}

QImage DrawRedFive(int suit, int scale)
{
    QImage five = DrawCell(suit * 9 + 4, scale);
    QImage body(five.size(), QImage::Format_RGB32);
    body.fill(kPanelGrey);
    {
        QPainter painter(&body);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        DrawTileBody(painter);
    }
    // Each pixel of the design lies between the bare face (the body's pixel)
    // and a dark ink; its share of ink, read from its darkest channel, is
    // given to red instead. Pixels of the bare tile stay as they are.
    constexpr int kDarkest = 22; // about the darkest channel of the inks
    for (int y = 0; y < five.height(); ++y)
        for (int x = 0; x < five.width(); ++x) {
            const QColor drawn = QColor::fromRgb(five.pixel(x, y));
            const QColor face = QColor::fromRgb(body.pixel(x, y));
            if (drawn == face)
                continue;
            const int face_min = std::min({ face.red(), face.green(), face.blue() });
            const int drawn_min = std::min({ drawn.red(), drawn.green(), drawn.blue() });
            const double ink = std::clamp(double(face_min - drawn_min) / std::max(1, face_min - kDarkest), 0.0, 1.0);
            const auto mix = [&](int red, int bare) { return static_cast<int>(std::lround(ink * red + (1 - ink) * bare)); };
            five.setPixel(x, y, qRgb(mix(kRed.red(), face.red()), mix(kRed.green(), face.green()), mix(kRed.blue(), face.blue())));
        }
    return five;
}

namespace {

    // The icon's picture on a 32 x 32 grid, painted at `size` pixels: a tile
    // lying behind, showing its back, and the Red Dragon in front. At 32 the
    // glyph is drawn without smoothing, so that it keeps to the icon's few
    // colours; larger sizes smooth everything and keep the rims near one
    // pixel wide rather than growing with the picture.
    QImage DrawIconArt(int size)
    {
        QImage art(size, size, QImage::Format_ARGB32);
        art.fill(Qt::transparent);
        QPainter painter(&art);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 32.0, size / 32.0);
        const double rim = std::max(0.35, 32.0 / size);
        painter.save();
        painter.translate(11.5, 17);
        painter.rotate(-13);
        painter.setPen(QPen(kOutline, rim));
        painter.setBrush(kBack);
        painter.drawRoundedRect(QRectF(-8.5, -11.5, 17, 23), 2.5, 2.5);
        painter.setPen(QPen(kBackLight, rim));
        painter.drawLine(QPointF(-6, -9.5), QPointF(5.5, -9.5));
        painter.restore();

        painter.translate(9, 4);
        painter.setPen(QPen(kOutline, rim));
        painter.setBrush(kBack);
        painter.drawRoundedRect(QRectF(0.5, 3.5, 20, 23.5), 2.5, 2.5);
        painter.setBrush(kFaceTop);
        painter.drawRoundedRect(QRectF(0.5, 0.5, 20, 23), 2.5, 2.5);
        painter.setRenderHint(QPainter::Antialiasing, size > 32);
        const double scale = ScaleFor(QString::fromUtf8("中"), 16.5);
        DrawGlyph(painter, QString::fromUtf8("中"), QPointF(10.5, 12), scale, kRed, 1.4);
        return art;
    }

} // namespace

QImage DrawDesktopIcon(int size)
{
    return DrawIconArt(size);
}

QImage DrawIcon()
{
    const QImage art = DrawIconArt(32);

    // Sixteen colours, the first transparent; each pixel takes the nearest.
    const QList<QRgb> table = {
        qRgba(0, 0, 0, 0), kOutline.rgb(), kFaceTop.rgb(), kFaceBottom.rgb(),
        kFaceEdge.rgb(), kRed.rgb(), QColor(140, 18, 28).rgb(), QColor(226, 140, 140).rgb(),
        kBack.rgb(), kBackDark.rgb(), kBackLight.rgb(), QColor(150, 120, 90).rgb(),
        QColor(0, 0, 0).rgb(), QColor(110, 96, 80).rgb(), QColor(60, 100, 100).rgb(), QColor(240, 200, 190).rgb()
    };
    QImage icon(32, 32, QImage::Format_Indexed8);
    icon.setColorTable(table);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb p = art.pixel(x, y);
            int best = 0;
            if (qAlpha(p) >= 128) {
                long best_distance = -1;
                for (int i = 1; i < table.size(); ++i) {
                    const long dr = qRed(p) - qRed(table[i]), dg = qGreen(p) - qGreen(table[i]), db = qBlue(p) - qBlue(table[i]);
                    const long distance = dr * dr + dg * dg + db * db;
                    if (best_distance < 0 || distance < best_distance) {
                        best_distance = distance;
                        best = i;
                    }
                }
            }
            icon.setPixel(x, y, static_cast<uint>(best));
        }
    return icon;
}

} // namespace TileArt
