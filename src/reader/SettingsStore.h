#pragma once

#include <QSettings>
#include <QString>

#include <memory>

// The per-user settings store: application "Quillmere", sections "Version"
// and "Options", every value kept as text ("True"/"False", decimal numbers).
// It is an INI file in the user's config location, so XDG_CONFIG_HOME moves it.
class SettingsStore
{
public:
    SettingsStore();
    explicit SettingsStore(const QString &iniPath);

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

    // Writes pending changes; false when the file could not be written.
    bool sync();

private:
    std::unique_ptr<QSettings> m_settings;
};

// Value parsing shared with the command line: the settings' text forms.
bool parseSettingsBoolean(const QString &text, bool *value);
bool parseSettingsNumber(const QString &text, int *value);
// The value of the leading number of the text; false when it has none.
bool parseLeadingNumber(const QString &text, double *value);
QString settingsBooleanText(bool value);
