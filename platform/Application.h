#pragma once

#include "platform/Controls.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

// The application object: starts the platform, creates the windows, runs the
// message loop and shows the error box for exceptions that escape handlers.
class TApplication : public TComponent {
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    void Initialize();

    // Creates a window of class T owned by the application, stores it in
    // reference, then runs its OnCreate under the creation guard. The first
    // window created is the main window.
    template <class T>
    void CreateForm(T*& reference)
    {
        T* form = new T(this);
        reference = form;
        AddForm(form);
        form->DoCreate();
    }

    // Shows the main window and runs the message loop until it is closed.
    void Run();

    // The program file's base name, without folders or extension.
    const std::string& Title() const { return m_title; }
    TForm* MainForm() const { return m_main_form; }

    // Shows the message of an escaped exception in the error box.
    void HandleException(const std::exception& e);
    void ShowException(const std::string& message);

    // What the error box is given: caption and text. The default shows a modal
    // message box with the stop icon and OK only; tests put in their own.
    using ErrorReporter = std::function<void(const std::string& caption, const std::string& text)>;
    static void SetErrorReporter(ErrorReporter reporter); // null restores the default

private:
    void AddForm(TForm* form);
    std::string m_title;
    TForm* m_main_form = nullptr;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

extern TApplication* Application;

// The text the error box shows: the message, with "." appended when its last
// character's code is above '.' (every multibyte character is).
std::string ErrorBoxText(const std::string& message);

// Runs one handler the way the message loop dispatches it: an exception that
// escapes is reported through the application's error box, the rest of the
// handler is skipped and the program goes on. Every bridge from a platform
// event to a handler goes through here.
void Dispatch(const std::function<void()>& handler);
