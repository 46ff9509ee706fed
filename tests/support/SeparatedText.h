#pragma once

#include "store/BookFiles.h"

#include <QByteArray>
#include <QString>

// Cross-reference and note values written with "|" for the separator, so
// the tables stay legible.
inline QString value(const char *text)
{
    QString v = QString::fromUtf8(text);
    v.replace(QLatin1Char('|'), kSeparator);
    return v;
}

// The same, as the file holds it (Windows-1252).
inline QByteArray bytes(const char *text)
{
    return encodeWindows1252(value(text));
}
