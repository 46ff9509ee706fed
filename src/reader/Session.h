#pragma once

#include "settings/Options.h"

#include <QString>
#include <QStringList>

class SettingsStore;

// Window places and sizes, in twips.
struct WindowPlaces
{
    int formHeight = 7290;
    int formWidth = 9570;
    int formState = 0; // 0 normal, 2 maximized
    int mainTop = 570;
    int mainLeft = 2445;
    int bmTop = 2490;
    int bmLeft = 0;
    int xrefTop = 0;
    int xrefLeft = 0;
    int wordTop = 570;
    int wordLeft = 0;
};

// The passage shown at exit.
struct Location
{
    int book = 1;
    int chapter = 1;
    int verse = 1;
};

// Everything the reading window keeps in the settings store between runs.
struct Session
{
    Options options;
    Location location;
    WindowPlaces places;
    QStringList history; // newest first
};

// Window places and sizes above this (about 17 m) were typed by hand; they
// take their defaults. The window fits what is left onto the screen.
constexpr int kMaxTwips = 1000000;

// The start sequence's reading of the store. It also writes what the start
// writes: "LastUpdate" when absent and the "DisplaySize" migration.
// Hand-edited values outside their range fall back to safe ones: a book
// outside 1..73 opens Gn 1:1, a window state other than 0..2 is normal, a
// "DisplaySize" outside 1..8 is dropped, a boolean that is not True/False
// takes its default, and so does a size or place not above 0 or above
// kMaxTwips (see Options for the options' ranges).
Session readSession(SettingsStore &store);

// The exit sequence's writes, in its order. Honours SaveHistory (an empty
// history is written) and SaveLoc (Gn 1:1 is written).
void writeSession(SettingsStore &store, const Session &session, const QString &programDir);

constexpr auto kProgramVersion = "3.2.0";
