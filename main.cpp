#include "platform/Application.h"
#include "ui/Unit1.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
