// The error box's text, the dispatch and creation guards, the program path.

#include "platform/Application.h"
#include "platform/Exception.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>
#include <QTimer>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Exercises application-level behaviour from outside: how an error message becomes the box's text,
// how escaped exceptions turn into reports, and how program and file paths are formed. An
// exception leaving a Dispatch callback or a form's OnCreate ends up as one caption and text pair.
// The Reports fixture diverts those pairs into a vector through a static reporter, so no window
// opens. The tests of the real box clear that reporter first and close the box from a timer,
// because ShowException blocks until then.
struct ErrorTextCase {
    const char* name;
    const char* message;
    const char* shown;
};

// The last character decides: a full stop is added only when it sorts above '.', 0x2E. So '!'
// (0x21) and ',' (0x2C) stay alone, while '/' (0x2F) and '7' (0x37) get one. Japanese text ends in
// a UTF-8 byte of 0x80 or more, which must not be compared as a negative char. An empty message
// stays empty.
constexpr ErrorTextCase kErrorTexts[] = {
    { "EndsInFullStop", "done.", "done." },
    { "EndsInExclamation", "stop!", "stop!" },
    { "EndsInComma", "a,", "a," },
    { "EndsInSlash", "path/", "path/." },
    { "EndsInLetter", "Error", "Error." },
    { "EndsInDigit", "code 7", "code 7." },
    { "EndsInKatakana", "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です", "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です." },
    { "EndsInKanji", "ﾌｧｲﾙ /opt/t/pai.bmp は開けません", "ﾌｧｲﾙ /opt/t/pai.bmp は開けません." },
    { "EndsInFullWidthStop", "終わり。", "終わり。." },
    { "Empty", "", "" },
};

TEST(ErrorBoxText, AppendsAFullStopAfterACharacterAboveIt)
{
    for (const auto& c : kErrorTexts) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ErrorBoxText(c.message), c.shown);
    }
}

// Captures what the error box would show, and restores the real box after.
class Reports : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reporter is static but captures this fixture, so TearDown has to replace it before
        // the fixture is destroyed.
        TApplication::SetErrorReporter([this](const std::string& caption, const std::string& text) {
            m_reports.emplace_back(caption, text);
        });
    }
    void TearDown() override { TApplication::SetErrorReporter(nullptr); }
    std::vector<std::pair<std::string, std::string>> m_reports;
};

TEST_F(Reports, DispatchReportsAnEscapedExceptionOnceAndSkipsTheRest)
{
    bool rest_ran = false;
    Dispatch([&] {
        throw EReadError("ｽﾄﾘｰﾑからの読み込みｴﾗｰ");
        rest_ran = true;
    });
    EXPECT_FALSE(rest_ran);
    // Stops the test here if nothing was reported, since the next lines index element 0.
    ASSERT_EQ(m_reports.size(), 1u);
    EXPECT_EQ(m_reports[0].first, Application->Title());
    EXPECT_EQ(m_reports[0].second, "ｽﾄﾘｰﾑからの読み込みｴﾗｰ.");

    // A second dispatch shows that the caught exception leaves nothing behind: the callback runs
    // and the count stays at 1.
    bool next_ran = false;
    Dispatch([&] { next_ran = true; });
    EXPECT_TRUE(next_ran);
    EXPECT_EQ(m_reports.size(), 1u);
}

TEST_F(Reports, DispatchCatchesWhatIsNoStandardException)
{
    // An int does not derive from std::exception, so only a catch-all handler stops it. The
    // wording of the report is left open, but it may not be empty.
    Dispatch([] { throw 42; });
    ASSERT_EQ(m_reports.size(), 1u);
    EXPECT_FALSE(m_reports[0].second.empty());
}

class ThrowingForm : public TForm {
public:
    explicit ThrowingForm(TComponent* Owner)
        : TForm(Owner)
    {
        // Installed in the constructor, so the handler is in place before CreateForm fires it.
        // Setting created_to before the throw proves that the handler really ran.
        OnCreate = [this](TObject*) {
            created_to = 1;
            throw EFOpenError("ﾌｧｲﾙ /nowhere/pai.bmp は開けません");
        };
    }
    int created_to = 0;
};

TEST_F(Reports, AnExceptionFromOnCreateIsReportedAndCreationGoesOn)
{
    ThrowingForm* form = nullptr;
    Application->CreateForm(form);
    // CreateForm fills in the caller's pointer even though the handler threw.
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->created_to, 1);
    EXPECT_EQ(form->Owner(), Application);
    ASSERT_EQ(m_reports.size(), 1u);
    EXPECT_EQ(m_reports[0].first, Application->Title());
    EXPECT_EQ(m_reports[0].second, "ﾌｧｲﾙ /nowhere/pai.bmp は開けません.");

    // The window is usable after the failed creation handler.
    form->SetClientSize(50, 40);
    form->Show();
    EXPECT_TRUE(form->Visible());
    form->SetVisible(false);
    EXPECT_FALSE(form->Visible());
    delete form;
}

TEST(Application, TheErrorBoxIsAModalStopBoxWithOkOnly)
{
    // The values are copied out because the box is read inside its own loop and checked only after
    // ShowException has returned.
    struct Seen {
        bool found = false;
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        Qt::WindowModality modality = Qt::NonModal;
    } seen;
    TApplication::SetErrorReporter(nullptr);
    // The box blocks in its own loop: look at it from there, then press OK.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = Seen { true, box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->windowModality() };
        // The click ends the modal loop. Without it ShowException would not return and the test
        // would hang.
        box->button(QMessageBox::Ok)->click();
    });
    Application->ShowException("ﾌｧｲﾙ /nowhere/pai.bmp は開けません");
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.caption.toStdString(), Application->Title());
    EXPECT_EQ(seen.text.toStdString(), "ﾌｧｲﾙ /nowhere/pai.bmp は開けません.");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(seen.modality, Qt::ApplicationModal);
}

// The message is shown as the plain text it is: a folder named like markup
// shows its name, not bold or other characters.
TEST(Application, TheErrorBoxShowsMarkupAsPlainText)
{
    // Read as rich text, these would change: <b>x</b> would show as x, and &lt; as a single <.
    const char* const messages[] = {
        "ﾌｧｲﾙ /home/<b>x</b>/pai.bmp は開けません",
        "ﾌｧｲﾙ /home/&lt;/pai.bmp は開けません",
        "ﾌｧｲﾙ /a & b/<i>c/<br>/pai.bmp は開けません",
        "<html><body>ﾌｧｲﾙ</body></html>",
    };
    TApplication::SetErrorReporter(nullptr);
    for (const char* message : messages) {
        SCOPED_TRACE(message);
        std::string shown;
        bool found = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // What the box's text label draws: its text as it is, or what a
            // rich-text reading makes of it.
            const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
            if (label) {
                found = true;
                // AutoText lets Qt guess from the content, so it counts as rich only when
                // mightBeRichText says so for this very text.
                const bool rich = label->textFormat() == Qt::RichText
                    || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
                QTextDocument document;
                document.setHtml(label->text());
                shown = rich ? document.toPlainText().toStdString() : label->text().toStdString();
            }
            // Pressed even when the label was not found, so the test fails on the assertion below
            // instead of blocking.
            box->button(QMessageBox::Ok)->click();
        });
        Application->ShowException(message);
        ASSERT_TRUE(found);
        EXPECT_EQ(shown, ErrorBoxText(message));
    }
}

TEST(Application, TitleIsTheProgramFilesBaseName) { EXPECT_EQ(Application->Title(), "platform-tests"); }

TEST(ParamStr, ZeroIsTheProgramFileWhateverTheCurrentFolder)
{
    const std::string before = ParamStr(0);
    const std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path("/");
    const std::string after = ParamStr(0);
    // The current folder belongs to the whole process, so it is put back before any check can
    // fail.
    std::filesystem::current_path(cwd);
    EXPECT_EQ(before, after);
    EXPECT_TRUE(std::filesystem::path(after).is_absolute()) << after;
    EXPECT_TRUE(std::filesystem::is_regular_file(after)) << after;
    EXPECT_EQ(std::filesystem::path(after).filename(), "platform-tests");
    // An index past the last argument gives an empty string.
    EXPECT_EQ(ParamStr(1000), "");
}

struct FilePathCase {
    const char* name;
    const char* path;
    const char* folder;
};

// The separator stays in the result, so a file name can be appended directly. A path without one
// gives an empty folder, and dots play no part in the split.
constexpr FilePathCase kFilePaths[] = {
    { "Program", "/opt/torvanel/lib/torvanel", "/opt/torvanel/lib/" },
    { "AtRoot", "/torvanel", "/" },
    { "NoFolder", "torvanel", "" },
    { "EndsInSeparator", "/a/b/", "/a/b/" },
    { "DotsInFolders", "/a.b/c.d/e", "/a.b/c.d/" },
    { "Empty", "", "" },
};

TEST(ExtractFilePath, KeepsEverythingUpToTheLastSeparator)
{
    for (const auto& c : kFilePaths) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExtractFilePath(c.path), c.folder);
    }
}

} // namespace
