#pragma once

#include <QIcon>
#include <QString>

// The program as the desktop knows it: the name of its desktop file (also
// its AppStream id), so the windows are matched to the launcher, and its
// icon. Applied once, before the first window.
namespace ProgramIdentity {

QString desktopFileName();

// Every size of the program icon.
QIcon icon();

void apply();

} // namespace ProgramIdentity
