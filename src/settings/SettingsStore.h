#pragma once

#include "store/UserFile.h"

#include <QMap>
#include <QString>
#include <QVariant>

// The per-user settings store: application "Quillmere", sections "Version"
// and "Options", every value kept as text ("True"/"False", decimal numbers).
// It is an INI file in the user's config location, so XDG_CONFIG_HOME moves it.
//
// The file is read once, when the store is made; changes stay in memory
// until sync(), which puts them over what the file then holds and replaces
// it whole or not at all. Two stores on one file do not see each other's
// changes before a sync: a program run keeps one.
class SettingsStore
{
public:
    SettingsStore();
    explicit SettingsStore(const QString &iniPath);

    // A store without a file: every key gives its fallback until it is set,
    // and nothing is ever written.
    static SettingsStore inMemory();

    static QString defaultPath();
    QString path() const;

    bool contains(const QString &section, const QString &key) const;
    QString text(const QString &section, const QString &key, const QString &fallback) const;
    // The leading number of the stored text rounded to a whole number; the
    // fallback when the text holds no number at all.
    int number(const QString &section, const QString &key, int fallback) const;
    // "True" or "False" in any letter case; anything else gives the fallback.
    bool boolean(const QString &section, const QString &key, bool fallback) const;

    void setText(const QString &section, const QString &key, const QString &value);
    void setNumber(const QString &section, const QString &key, int value);
    void setBoolean(const QString &section, const QString &key, bool value);

    // Writes the changes, if any; false with "path: reason" when the file
    // could not be replaced, in which case it is left as it was. A file that
    // could not be read at start is never replaced. The file is locked (a
    // lock file beside it) from the merge to the rename, and a symbolic link
    // is kept: the file it points to is the one replaced.
    bool sync(QString *error = nullptr);

private:
    // What the file holds now, when it differs from what was read or written.
    QString readCurrent(QMap<QString, QVariant> *values) const;

    QString m_path;
    QMap<QString, QVariant> m_values; // "Section/Key": what the store gives
    QMap<QString, QVariant> m_changes; // set since the last sync
    QMap<QString, QVariant> m_onDisk; // as last read or written
    QByteArray m_onDiskBytes;

    UserFileContent::State m_readState = UserFileContent::State::Missing;
    QString m_readError;
};

// Value parsing shared with the command line: the settings' text forms.
bool parseSettingsBoolean(const QString &text, bool *value);
bool parseSettingsNumber(const QString &text, int *value);
// The value of the leading number of the text; false when it has none.
bool parseLeadingNumber(const QString &text, double *value);
QString settingsBooleanText(bool value);
