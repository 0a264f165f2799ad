#pragma once

// Shared helpers of the window's offscreen tests: a fresh, shown TForm1 per
// test, presses sent as real mouse events through the platform's bridge, a
// crafted tile sheet whose every pixel is distinct, and pixel reads.

#include "platform/Types.h"
#include "tests/support/Hands.h"
#include "tests/support/PaintCounter.h"
#include "ui/Unit1.h"

#include <QImage>
#include <QObject>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class QWidget;

struct CapturedError {
    std::string caption;
    std::string text;
};

// What the error box was given since the last ClearCapturedErrors.
std::vector<CapturedError>& CapturedErrors();
void ClearCapturedErrors();
// Puts the capturing reporter in place of the blocking message box.
void InstallCapturingReporter();

// Set by --sheet-must-be-missing: the copy of the program that runs the
// start-up-without-a-sheet cases fails them, instead of skipping them, when a
// pai.bmp lies beside it.
bool& SheetMustBeMissing();

// Runs the message loop until nothing is pending, paints included.
void Settle();

// A new window as start-up makes one: built, FormCreate under the creation
// guard, shown and painted once.
std::unique_ptr<TForm1> MakeShownForm();

// A test with a fresh shown window of its own and no error captured yet.
class ShownFormTest : public testing::Test {
protected:
    void SetUp() override
    {
        ClearCapturedErrors();
        form = MakeShownForm();
    }
    std::unique_ptr<TForm1> form;
};

// Real mouse events sent to the control's widget at (x, y) of the control.
void Press(TControl* control, TMouseButton button, int x, int y);
// Press, release, double-click press, release: what the system sends for a
// double click.
void DoubleClick(TControl* control, TMouseButton button, int x, int y);

// Enters the hand tile by tile with left presses on the middle of its cells.
void EnterHand(TForm1& form, const char* mpsz);
// The hand in mpsz, for failure messages and comparisons.
std::string HandText(const TForm1& form);
std::string Canonical(const char* mpsz);

// Replaces the loaded sheet by a 261 x 156 picture whose every pixel differs
// from every other, so a copy from the wrong cell or place cannot pass.
void InstallCraftedSheet(TForm1& form);
TColor CraftedPixel(int x, int y);

// The form as it shows on the screen, client area, one pixel a pixel.
QImage GrabForm(TForm1& form);
TColor ColorAt(const QImage& image, int x, int y);
