#pragma once

// The error path every event handler runs under: an exception that escapes a
// handler is shown in the error box, titled with the program's name, and the
// program goes on. Knows nothing of the application object.

#include <functional>
#include <string>

// What the error box is given: caption and text. The default shows a modal
// message box with the stop icon and OK only; tests put in their own.
using ErrorReporter = std::function<void(const std::string& caption, const std::string& text)>;
void SetErrorReporter(ErrorReporter reporter); // null restores the default

// The program file's base name, without folders or extension: the error
// box's caption and the application's title.
std::string ProgramTitle();

// The text the error box shows: the message, with "." appended when its last
// character's code is above '.' (every multibyte character is).
std::string ErrorBoxText(const std::string& message);

// Shows a message in the error box through the reporter.
void ShowErrorMessage(const std::string& message);

// Runs one handler the way the message loop dispatches it: an exception that
// escapes is reported through the error box, the rest of the handler is
// skipped and the program goes on. Every bridge from a platform event to a
// handler goes through here.
void Dispatch(const std::function<void()>& handler);
