#pragma once

#include "platform/Controls.h"
#include "platform/Dispatch.h"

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

    // The error box's reporter (platform/Dispatch.h); null restores the default.
    using ErrorReporter = ::ErrorReporter;
    static void SetErrorReporter(ErrorReporter reporter);

private:
    void AddForm(TForm* form);
    std::string m_title;
    TForm* m_main_form = nullptr;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

extern TApplication* Application;
