#include "settings/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

namespace {

constexpr int kSettingsLockWaitMs = 10000;

QString fullKey(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

void readAllKeys(const QString &iniPath, QMap<QString, QVariant> *values)
{
    const QSettings ini(iniPath, QSettings::IniFormat);
    for (const QString &key : ini.allKeys())
        values->insert(key, ini.value(key));
}

// Parses INI bytes through a private copy: QSettings caches a file's
// contents by its name, size and time, so a file rewritten within the same
// millisecond could otherwise read as it was.
bool parseIni(const QByteArray &bytes, QMap<QString, QVariant> *values)
{
    values->clear();
    if (bytes.isEmpty())
        return true;
    QTemporaryFile copy(QDir::tempPath() + QStringLiteral("/quillmere-settings-XXXXXX.ini"));
    if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush())
        return false;
    readAllKeys(copy.fileName(), values);
    return true;
}

// The first read of a file in this process finds nothing cached, so it is
// parsed in place, saving the copy at every start. The bytes are read
// again afterwards: when the file changed meanwhile, the bytes read first
// are parsed through a copy, so that values and bytes always agree.
bool parseIniFile(const QString &path, const QByteArray &bytes, QMap<QString, QVariant> *values)
{
    static QMutex mutex;
    static QSet<QString> parsedInPlace;
    const QString key = QFileInfo(path).absoluteFilePath();
    {
        const QMutexLocker lock(&mutex);
        if (bytes.isEmpty() || parsedInPlace.contains(key))
            return parseIni(bytes, values);
        parsedInPlace.insert(key);
    }
    values->clear();
    readAllKeys(path, values);
    const UserFileContent after = readUserFile(path);
    if (after.state == UserFileContent::State::Read && after.bytes == bytes)
        return true;
    return parseIni(bytes, values);
}

// Why the settings file's folder cannot be made: the first part of the path
// that is there but is no folder, or the folder that cannot be created.
QString folderProblem(const QString &folder)
{
    for (QFileInfo part(folder); !part.filePath().isEmpty(); part = QFileInfo(part.absolutePath())) {
        if (part.exists() && !part.isDir())
            return QStringLiteral("%1 is a file, not a folder").arg(part.filePath());
        if (part.isRoot() || part.exists())
            break;
    }
    return QStringLiteral("the folder %1 could not be created").arg(folder);
}

// The file a save replaces: the one a symbolic link points to, so that the
// link stays (a dotfile manager's, say) and the file behind it is written.
QString fileBehindLinks(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isSymLink())
        return path;
    const QString resolved = info.canonicalFilePath();
    // A link to a file not there yet: the file is made where it points.
    return resolved.isEmpty() ? info.symLinkTarget() : resolved;
}

// Replaces the INI file whole or not at all; an empty string when done, else
// why not. QSettings writes through a buffered QSaveFile that, on a full
// disk, renames a cut-off file over the old one and reports no error. So the
// values go to a new file beside it, are read back, and only a complete new
// file replaces the old one.
QString replaceFile(const QString &path, const QMap<QString, QVariant> &values, QByteArray *bytes)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isWritable())
        return QStringLiteral("the file is read-only");
    const QString folder = target.absolutePath();

    QTemporaryFile fresh(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!fresh.open())
        return QStringLiteral("no new file can be made in %1 (%2)").arg(folder, fresh.errorString());
    fresh.close();
    {
        QSettings out(fresh.fileName(), QSettings::IniFormat);
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            out.setValue(it.key(), it.value());
        out.sync();
        if (out.status() != QSettings::NoError)
            return QStringLiteral("the new file could not be written in %1 (is the disk full?)").arg(folder);
    }
    const UserFileContent written = readUserFile(fresh.fileName());
    QMap<QString, QVariant> readBack;
    if (written.state != UserFileContent::State::Read || !parseIni(written.bytes, &readBack) || readBack != values)
        return QStringLiteral("not all of it could be written (is the disk full?)");
    *bytes = written.bytes;

    const QFile::Permissions permissions = target.exists()
        ? target.permissions()
        : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    QFile::setPermissions(fresh.fileName(), permissions);
    if (std::rename(QFile::encodeName(fresh.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    fresh.setAutoRemove(false);
    return {};
}

// Takes the lock beside the file; an empty string when held, else why not.
QString lockFile(const QString &file, std::unique_ptr<QLockFile> *lock)
{
    const QString lockPath = file + QStringLiteral(".lock");
    *lock = std::make_unique<QLockFile>(lockPath);
    if ((*lock)->tryLock(kSettingsLockWaitMs))
        return {};
    const QLockFile::LockError error = (*lock)->error();
    lock->reset();
    if (error == QLockFile::LockFailedError)
        return QStringLiteral("not saved, because another program kept the file locked for more than %1 seconds "
                              "(%2); it is left as it was")
            .arg(kSettingsLockWaitMs / 1000)
            .arg(lockPath);
    return QStringLiteral("no new file can be made in %1 (the lock file %2 could not be made; is the disk full?)")
        .arg(QFileInfo(file).absolutePath(), lockPath);
}

} // namespace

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
    : m_path(iniPath)
{
    const QString file = fileBehindLinks(m_path);
    const UserFileContent content = readUserFile(file);
    m_readState = content.state;
    m_readError = content.error;
    if (content.state == UserFileContent::State::Read && !parseIniFile(file, content.bytes, &m_values)) {
        m_readState = UserFileContent::State::Unreadable;
        m_readError = QStringLiteral("%1: no copy to read it from could be made in %2").arg(m_path, QDir::tempPath());
    }
    m_onDisk = m_values;
    m_onDiskBytes = content.bytes;
}

QString SettingsStore::readCurrent(QMap<QString, QVariant> *values) const
{
    values->clear();
    const UserFileContent now = readUserFile(fileBehindLinks(m_path));
    if (now.state == UserFileContent::State::Missing)
        return {};
    if (now.state == UserFileContent::State::Read && now.bytes == m_onDiskBytes) {
        *values = m_onDisk;
        return {};
    }
    if (now.state == UserFileContent::State::Read && parseIni(now.bytes, values))
        return {};
    const QString reason = now.error.isEmpty()
        ? QStringLiteral("no copy to read it from could be made in %1; is the disk full?").arg(QDir::tempPath())
        : now.error;
    return QStringLiteral("not saved, because the file could not be read just before (%1); it is left as it was")
        .arg(reason);
}

SettingsStore SettingsStore::inMemory()
{
    return SettingsStore(QString());
}

QString SettingsStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Quillmere/Quillmere.ini");
}

QString SettingsStore::path() const
{
    return m_path;
}

bool SettingsStore::contains(const QString &section, const QString &key) const
{
    return m_values.contains(fullKey(section, key));
}

QString SettingsStore::text(const QString &section, const QString &key, const QString &fallback) const
{
    const auto it = m_values.constFind(fullKey(section, key));
    if (it == m_values.constEnd())
        return fallback;
    // An unquoted value with commas, typed by hand, comes back as a list.
    if (it->userType() == QMetaType::QStringList)
        return it->toStringList().join(QStringLiteral(", "));
    return it->toString();
}

int SettingsStore::number(const QString &section, const QString &key, int fallback) const
{
    int value = 0;
    if (!contains(section, key))
        return fallback;
    return parseSettingsNumber(text(section, key, QString()), &value) ? value : 0;
}

bool SettingsStore::boolean(const QString &section, const QString &key, bool fallback) const
{
    bool value = fallback;
    return parseSettingsBoolean(text(section, key, QString()), &value) ? value : fallback;
}

void SettingsStore::setText(const QString &section, const QString &key, const QString &value)
{
    const QString full = fullKey(section, key);
    QVariant &stored = m_values[full];
    if (stored.userType() == QMetaType::QString && stored.toString() == value)
        return;
    stored = value;
    m_changes.insert(full, value);
}

void SettingsStore::setNumber(const QString &section, const QString &key, int value)
{
    setText(section, key, QString::number(value));
}

void SettingsStore::setBoolean(const QString &section, const QString &key, bool value)
{
    setText(section, key, settingsBooleanText(value));
}

bool SettingsStore::sync(QString *error)
{
    if (m_changes.isEmpty())
        return true;
    QString why;
    QMap<QString, QVariant> values;
    const QString file = fileBehindLinks(m_path);
    // Held from the read to the rename, so that two programs ending at once
    // merge one after the other instead of one rename dropping the other's
    // changes.
    std::unique_ptr<QLockFile> lock;
    if (m_path.isEmpty())
        why = QStringLiteral("the store has no file");
    else if (m_readState == UserFileContent::State::Unreadable)
        why = QStringLiteral("not saved, because the file could not be read at start (%1); it is left as it was")
                  .arg(m_readError);
    else if (const QString folder = QFileInfo(file).absolutePath(); !QDir().mkpath(folder))
        why = folderProblem(folder);
    else
        why = lockFile(file, &lock);
    if (why.isEmpty())
        why = readCurrent(&values);
    QByteArray bytes;
    if (why.isEmpty()) {
        // As QSettings does: this run's changes over what the file holds now,
        // so keys written meanwhile by someone else are kept.
        for (auto it = m_changes.constBegin(); it != m_changes.constEnd(); ++it)
            values.insert(it.key(), it.value());
        why = replaceFile(file, values, &bytes);
    }
    lock.reset();
    if (!why.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(m_path, why);
        return false;
    }
    m_values = values;
    m_onDisk = values;
    m_onDiskBytes = bytes;
    m_changes.clear();
    m_readState = UserFileContent::State::Read;
    return true;
}
