/*
 * Keeps settings as text in an INI file through QSettings, addressed by section and key. Numbers
 * and booleans are written as text by way of setText() and parsed leniently on reading, since the
 * file may be edited by hand. The two differ on unreadable text: number() gives 0, boolean() gives
 * the fallback. Writes may stay in memory until sync(), which also tells whether the file could be
 * used.
 */
#include "reader/SettingsStore.h"

#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QString fullKey(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

} // namespace

// Ignores case and surrounding blanks, so " true " is accepted. For any other text, value is left
// untouched.
bool parseSettingsBoolean(const QString &text, bool *value)
{
    const QString word = text.trimmed();
    if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        *value = true;
        return true;
    }
    if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        *value = false;
        return true;
    }
    return false;
}

// Reads the number at the front of the text: "  -12.5pt" gives -12.5. On failure value is left
// untouched.
bool parseLeadingNumber(const QString &text, double *value)
{
    // Spaces skipped, an optional sign, digits and an optional fraction;
    // whatever follows is ignored.
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    const qsizetype digitsStart = i;
    while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'))
        ++i;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'))
            ++i;
    }
    // Refuses text without a digit: nothing after the sign, or a lone point. ".5" passes, because
    // the scan went two characters past digitsStart.
    if (i == digitsStart || (i == digitsStart + 1 && text[digitsStart] == QLatin1Char('.')))
        return false;
    *value = text.mid(start, i - start).toDouble();
    return true;
}

bool parseSettingsNumber(const QString &text, int *value)
{
    double parsed = 0;
    if (!parseLeadingNumber(text, &parsed))
        return false;
    // The clamp comes before rounding, since a double outside the range of int cannot be converted
    // reliably: 99999999999 becomes 2147483647. lround() takes halves away from zero, so 12.5
    // becomes 13.
    const double limit = std::numeric_limits<int>::max();
    *value = static_cast<int>(std::lround(std::clamp(parsed, -limit, limit)));
    return true;
}

QString settingsBooleanText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

SettingsStore::SettingsStore()
    : SettingsStore(defaultPath())
{
}

SettingsStore::SettingsStore(const QString &iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
}

QString SettingsStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Quillmere/Quillmere.ini");
}

QString SettingsStore::path() const
{
    return m_settings->fileName();
}

bool SettingsStore::contains(const QString &section, const QString &key) const
{
    return m_settings->contains(fullKey(section, key));
}

QString SettingsStore::text(const QString &section, const QString &key, const QString &fallback) const
{
    const QVariant value = m_settings->value(fullKey(section, key));
    if (!value.isValid())
        return fallback;
    // An unquoted value with commas, typed by hand, comes back as a list.
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

int SettingsStore::number(const QString &section, const QString &key, int fallback) const
{
    int value = 0;
    // The fallback is for an absent key only. A key that is there but holds no number gives 0, so
    // callers must check the range themselves.
    if (!contains(section, key))
        return fallback;
    return parseSettingsNumber(text(section, key, QString()), &value) ? value : 0;
}

bool SettingsStore::boolean(const QString &section, const QString &key, bool fallback) const
{
    bool value = fallback;
    // An absent key yields text that is neither word, so it takes the fallback without a separate
    // test.
    return parseSettingsBoolean(text(section, key, QString()), &value) ? value : fallback;
}

void SettingsStore::setText(const QString &section, const QString &key, const QString &value)
{
    m_settings->setValue(fullKey(section, key), value);
}

void SettingsStore::setNumber(const QString &section, const QString &key, int value)
{
    setText(section, key, QString::number(value));
}

void SettingsStore::setBoolean(const QString &section, const QString &key, bool value)
{
    setText(section, key, settingsBooleanText(value));
}

bool SettingsStore::sync()
{
    m_settings->sync();
    // QSettings keeps the first error it met, so after one failure this goes on returning false
    // for the same store.
    return m_settings->status() == QSettings::NoError;
}
