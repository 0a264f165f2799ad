// Reaches a Qt header for ui/Broken.cpp.
#pragma once

#include <QWidget>
