#pragma once

#include <QIcon>
#include <QString>

// The program as the desktop knows it: the name of its desktop file (also
// its AppStream id), so the windows are matched to the launcher, and its
// icon.
namespace ProgramIdentity {

QString desktopFileName();

// Every size of the program icon.
QIcon icon();

// The name goes before the first window is shown; the icon may follow once
// the first passage is on the screen, since reading its pictures takes a
// moment and a window takes the program's icon whenever it comes.
void applyName();
void applyIcon();
void apply();

} // namespace ProgramIdentity
