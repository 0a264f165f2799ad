#include "platform/Application.h"
#include "tests/ui/FormFixture.h"

#include <QtGlobal>
#include <gtest/gtest.h>
#include <string_view>

// One application for the whole run, as in the program; every test makes its
// own window.
int main(int argc, char** argv)
{
    // Listing the tests needs no screen either.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The pixels compared are those of a screen of one device pixel a pixel,
    // whatever scale the caller's environment asks for.
    qputenv("QT_SCALE_FACTOR", "1");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--sheet-must-be-missing")
            SheetMustBeMissing() = true;
    TApplication app(argc, argv);
    Application->Initialize();
    InstallCapturingReporter();
    return RUN_ALL_TESTS();
}
