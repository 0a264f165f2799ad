#include "tests/ui/FormFixture.h"

#include "analysis/Mpsz.h"
#include "platform/Application.h"
#include "platform/internal/QtAccess.h"
#include "tests/support/Mouse.h"

#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <stdexcept>

std::vector<CapturedError>& CapturedErrors()
{
    static std::vector<CapturedError> errors;
    return errors;
}

void ClearCapturedErrors() { CapturedErrors().clear(); }

void InstallCapturingReporter()
{
    TApplication::SetErrorReporter([](const std::string& caption, const std::string& text) {
        CapturedErrors().push_back({ caption, text });
    });
}

bool& SheetMustBeMissing()
{
    static bool must = false;
    return must;
}

void Settle()
{
    // An event handled in one round may post another, which the next round picks up.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

std::unique_ptr<TForm1> MakeShownForm()
{
    auto form = std::make_unique<TForm1>(nullptr);
    form->DoCreate();
    form->Show();
    QWidget* widget = WidgetOf(*form);
    widget->activateWindow();
    if (!QTest::qWaitForWindowExposed(widget))
        throw std::runtime_error("the window was never exposed");
    Settle();
    return form;
}

namespace {

Qt::MouseButton ToQt(TMouseButton button)
{
    switch (button) {
    case mbLeft:
        return Qt::LeftButton;
    case mbRight:
        return Qt::RightButton;
    case mbMiddle:
        return Qt::MiddleButton;
    }
    return Qt::NoButton;
}

}

void Press(TControl* control, TMouseButton button, int x, int y) { Press(WidgetOf(*control), ToQt(button), QPoint(x, y)); }

void DoubleClick(TControl* control, TMouseButton button, int x, int y)
{
    DoubleClick(WidgetOf(*control), ToQt(button), QPoint(x, y));
}

std::string Canonical(const char* mpsz) { return ToMpsz(Counts(mpsz)); }

void EnterHand(TForm1& form, const char* mpsz)
{
    const TileCounts counts = Counts(mpsz);
    // Each tile is a press in the middle of its 29 x 39 cell, nine cells to a row: kind 10 is
    // column 1 of row 1, pressed at (43, 58).
    for (int k = 0; k < kTileKinds; ++k)
        for (int i = 0; i < counts[k]; ++i)
            Press(form.Image1, mbLeft, 29 * (k % 9) + 14, 39 * (k / 9) + 19);
}

std::string HandText(const TForm1& form) { return ToMpsz(form.State.Hand); }

// The x of a sheet needs nine bits, so its top bit goes into red: (260, 5) gives red 0x41, green 4
// and blue 5.
TColor CraftedPixel(int x, int y)
{
    // Red never 0 or 255, so no pixel of it (nor an AND of some) is the
    // green background or the white of the texts.
    return RGBColor(0x40 | (x >> 8), x & 0xff, y);
}

void InstallCraftedSheet(TForm1& form)
{
    // Nine cells of 29 across and four of 39 down.
    QImage sheet(261, 156, QImage::Format_RGB32);
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            sheet.setPixel(x, y, 0xff000000u | CraftedPixel(x, y));
    TBitmap* bitmap = form.Image1->Picture()->Bitmap();
    ImageOf(*bitmap) = sheet;
    // The image was replaced behind the bitmap's own methods, so the change has to be announced.
    NotifyChanged(*bitmap);
}

QImage GrabForm(TForm1& form)
{
    return WidgetOf(form)->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TColor ColorAt(const QImage& image, int x, int y)
{
    return static_cast<TColor>(image.pixel(x, y)) & 0xffffffu;
}
