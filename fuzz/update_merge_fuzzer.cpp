// The text update from an update file's raw bytes, installed into a small
// data directory reset before every input. Properties: nothing outside
// text/ is written and no file is added anywhere; every book file is either
// untouched or whole CR LF lines; without a section line before the end
// (only comments, "*" lines and stray data) nothing changes at all.

#include "FuzzCheck.h"
#include "updates/UpdateInstaller.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <cstdint>

namespace {

using Files = QMap<QString, QByteArray>;

const Files &originals()
{
    static const Files files = {
        {QStringLiteral("text/Gn.lat"), "1:1 In principio.\r\n1:2 Terra autem.\r\n2:1 Igitur.\r\n"},
        {QStringLiteral("text/Gn.eng"), "1:1 In the beginning.\r\n1:2 And the earth.\r\n2:1 So.\r\n"},
        {QStringLiteral("text/Ex.lat"), "1:1 H\xe6\x63 sunt nomina.\r\n"},
        {QStringLiteral("x.lat"), "outside text/\r\n"},
        {QStringLiteral("tmp"), "not the program's\r\n"},
    };
    return files;
}

const QTemporaryDir &dataDir()
{
    static QTemporaryDir dir;
    return dir;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
}

Files filesNow()
{
    Files files;
    const QDir root(dataDir().path());
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files.insert(root.relativeFilePath(path), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return files;
}

void reset()
{
    FUZZ_CHECK(dataDir().isValid());
    QDir(dataDir().path()).mkpath(QStringLiteral("text"));
    for (auto it = originals().begin(); it != originals().end(); ++it)
        writeFile(dataDir().filePath(it.key()), it.value());
}

// True when a section line ("@" and more) comes before the first line that is exactly "@".
bool opensASection(const QByteArray &update)
{
    for (QByteArray line : update.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line == "@")
            return false;
        if (line.startsWith('@'))
            return true;
    }
    return false;
}

bool wholeCrLfLines(const QByteArray &bytes)
{
    return bytes.isEmpty() || (bytes.endsWith("\r\n") && bytes.count('\n') == bytes.count("\r\n"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray update(reinterpret_cast<const char *>(data), qsizetype(size));
    reset();

    const UpdateResult result = installUpdateBytes(dataDir().path(), update);

    FUZZ_CHECK(result.errorNumber() >= 0 && result.errorNumber() <= int(UpdateError::CharacterNotStorable));
    FUZZ_CHECK(result.ok() == result.errorDescription.isEmpty());
    const Files after = filesNow();
    FUZZ_CHECK(after.keys() == originals().keys());
    for (auto it = after.begin(); it != after.end(); ++it) {
        const QByteArray &before = originals().value(it.key());
        if (!it.key().startsWith(QLatin1String("text/")) || !opensASection(update))
            FUZZ_CHECK(it.value() == before);
        else
            FUZZ_CHECK(it.value() == before || wholeCrLfLines(it.value()));
    }
    // A file may be rewritten and come back the same (inserted, then deleted by a later section).
    if (after != originals())
        FUZZ_CHECK(result.changedAnyFile());
    return 0;
}
