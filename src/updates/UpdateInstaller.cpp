/*
 * Reads an update line by line, merges each section into its book file and reports the outcome as
 * lists and summary text. installUpdate checks the size and reads the file, then
 * installUpdateBytes checks line lengths, converts the encoding and hands the bytes to an
 * Installation made for that one run. There handle feeds data lines to the one open section, and
 * the next "*" or "@" line closes it, which is when its book file is written. A section that names
 * no usable book file is skipped and the run goes on, while a failure ends the run and keeps the
 * sections already finished.
 */
#include "updates/UpdateInstaller.h"

#include "search/IndexState.h"
#include "store/BookFiles.h"
#include "store/Catalogue.h"
#include "store/UserFile.h"
#include "updates/SectionMerge.h"

#include <QFileInfo>

#include <memory>

namespace {

// Names from the file as they can be shown: control characters (a NUL, a
// stray CR) spelled out.
QString shown(QByteArrayView bytes)
{
    // Decoded first, so bytes above 0x7F show as characters and only control characters are
    // escaped: a CR becomes the four characters \x0d.
    const QString text = decodeWindows1252(bytes.toByteArray());
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// Abbrev.lat or Abbrev.eng; no abbreviation holds a dot, so name and
// extension can be matched apart.
bool isCatalogueBookFile(QByteArrayView name, QByteArrayView extension)
{
    // The extension is compared byte for byte, so "LAT" does not match.
    return (extension == QByteArrayView("lat") || extension == QByteArrayView("eng"))
        && ResolveBook(QString::fromLatin1(name)) > 0;
}

QString keyText(const VerseKey &key)
{
    return QStringLiteral("%1:%2").arg(key.chapter).arg(key.verse);
}

QString keyList(const QList<VerseKey> &keys)
{
    QStringList texts;
    texts.reserve(keys.size());
    for (const VerseKey &key : keys)
        texts << keyText(key);
    return texts.join(QStringLiteral(", "));
}

QString skippedLine(const SectionOutcome &section)
{
    // The file name and the reason go in with one arg call: the name may come from the update
    // file, and a "%3" inside it must not be taken for the reason's placeholder.
    return QStringLiteral("skipped the section at line %1 (%2): %3")
        .arg(section.line)
        .arg(section.fileName, section.reason);
}

// True at the first line whose chapter and verse are both above 0. verseKeyOf gives 0 for a
// missing number, so a line such as "Preface: text" has the key 0:0 and does not count as a verse.
bool holdsVerseLine(const QByteArray &bytes)
{
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', pos);
        const qsizetype end = newline < 0 ? bytes.size() : newline;
        const std::optional<VerseKey> key = verseKeyOf(QByteArrayView(bytes).sliced(pos, end - pos));
        if (key && key->chapter > 0 && key->verse > 0)
            return true;
        // After a last line without LF this is one past the end, which ends the loop.
        pos = end + 1;
    }
    return false;
}

// The first line longer than the limit, counted from 1; 0 when there is none.
int firstOverlongLine(const QByteArray &bytes)
{
    int number = 1;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', pos);
        const qsizetype end = newline < 0 ? bytes.size() : newline;
        // The length leaves out the LF but includes a CR; a line of exactly the limit passes.
        if (end - pos > kMaxUpdateLineBytes)
            return number;
        pos = end + 1;
        ++number;
    }
    return 0;
}

// For refusals made before any section is read: the section list stays empty, which tells callers
// that no book file was touched.
UpdateResult refused(UpdateError error, const QString &description)
{
    UpdateResult result;
    result.error = error;
    result.errorDescription = description;
    return result;
}

// One pass over one update. The line number, extension, open section and result carry over from
// line to line, so each update needs a new object.
class Installation
{
public:
    explicit Installation(const QString &dataDir)
        : m_textDir(dataDir + QStringLiteral("/text/"))
    {
    }

    UpdateResult run(const QByteArray &update);

private:
    // The section being merged. merge looks into the bytes of old without owning them, so the two
    // are kept together; members are destroyed in reverse order, merge before old.
    struct OpenSection
    {
        QString path;
        QByteArray old;
        std::unique_ptr<SectionMerge> merge;
        SectionOutcome outcome;
    };

    // handle, openSection and finishSection return false only after fail has set the error, and
    // run then stops at once. Skipping a section returns true.
    bool handle(QByteArrayView line);
    bool openSection(QByteArrayView name);
    void skip(QByteArrayView name, const QString &reason);
    bool finishSection();
    bool fail(UpdateError error, const QString &description);

    QString m_textDir;
    // Counted from 1 by LF, the same way as in firstOverlongLine and decodeUpdateFile, so the line
    // numbers in all messages agree.
    int m_lineNumber = 0;
    // The text after the latest "*". A bare "*" empties it again, and the sections after it are
    // skipped.
    QByteArray m_extension;
    // Null before the first section, between sections and throughout a skipped one.
    std::unique_ptr<OpenSection> m_section;
    bool m_ended = false;
    UpdateResult m_result;
};

// Splits the update at LF and passes each line to handle until the closing "@", a failure or the
// end of the bytes. What follows the closing line is not read.
UpdateResult Installation::run(const QByteArray &update)
{
    qsizetype pos = 0;
    while (pos < update.size() && !m_ended) {
        const qsizetype newline = update.indexOf('\n', pos);
        const qsizetype next = newline < 0 ? update.size() : newline + 1;
        QByteArrayView line = QByteArrayView(update).sliced(pos, (newline < 0 ? update.size() : newline) - pos);
        // The CR has to go before the line is classified: "@" ends the update only when it is the
        // whole line.
        if (line.endsWith('\r'))
            line.chop(1);
        pos = next;
        ++m_lineNumber;
        if (!handle(line))
            return m_result;
    }
    // A missing closing line suggests a file cut short, so the section still open is dropped
    // unwritten. Sections closed earlier are already on disk and stay in the result.
    if (!m_ended) {
        QString description = QStringLiteral("The update file ends before its closing \"@\" line");
        if (m_section)
            description += QStringLiteral("; the section for %1 (line %2) was not installed")
                               .arg(m_section->outcome.fileName)
                               .arg(m_section->outcome.line);
        fail(UpdateError::NoClosingLine, description + QLatin1Char('.'));
    }
    return m_result;
}

bool Installation::handle(QByteArrayView line)
{
    switch (classifyUpdateLine(line)) {
    case UpdateLineKind::Comment:
        return true;
    case UpdateLineKind::Extension:
        // The open section got its file name when it was opened; it is closed here so that the new
        // extension applies only to the sections after it.
        if (!finishSection())
            return false;
        m_extension = line.sliced(1).toByteArray();
        return true;
    case UpdateLineKind::End:
        m_ended = true;
        return finishSection();
    case UpdateLineKind::Section:
        // The earlier book is written before the next one is opened. If both sections name the
        // same file, the second therefore reads what the first one wrote.
        return finishSection() && openSection(line.sliced(1));
    case UpdateLineKind::Data:
        break;
    }
    // This also passes over the data lines of a skipped section, which are not even checked for a
    // verse key.
    if (!m_section)
        return true; // outside any section: ignored
    // An empty line is data too, so inside an open section it fails here for want of a ":".
    const std::optional<VerseKey> key = verseKeyOf(line);
    if (!key)
        return fail(UpdateError::NotAVerseLine,
            QStringLiteral("Line %1 of the update file, in the section for %2, is not a verse line "
                           "(chapter:verse text); %2 was not changed.")
                .arg(m_lineNumber)
                .arg(m_section->outcome.fileName));
    m_section->merge->merge(line, *key);
    return true;
}

// Records a section that was not opened. It is called while the "@" line is the current one, so
// m_lineNumber is the section's own line.
void Installation::skip(QByteArrayView name, const QString &reason)
{
    SectionOutcome outcome;
    outcome.line = m_lineNumber;
    outcome.fileName = shown(name) + QLatin1Char('.') + shown(m_extension);
    outcome.state = SectionOutcome::State::Skipped;
    outcome.reason = reason;
    m_result.sections.append(outcome);
}

// Checks the name and the extension, reads the book file and makes the section current. A file
// that is missing only skips the section, while one that exists but is unreadable or empty stops
// the installation.
bool Installation::openSection(QByteArrayView name)
{
    // The name comes from outside: it may only pick one of the catalogue's
    // book files in text/, never a path.
    if (!isPlainNamePart(name)) {
        skip(name, QStringLiteral("\"%1\" is not a plain file name").arg(shown(name)));
        return true;
    }
    if (m_extension.isEmpty()) {
        skip(name, QStringLiteral("no \"*\" line has set the extension"));
        return true;
    }
    if (!isPlainNamePart(m_extension)) {
        skip(name, QStringLiteral("the extension \"%1\" is not a plain file-name part").arg(shown(m_extension)));
        return true;
    }
    if (!isCatalogueBookFile(name, m_extension)) {
        skip(name, QStringLiteral("not a book file (Abbrev.lat or Abbrev.eng)"));
        return true;
    }
    const QString fileName = QString::fromLatin1(name) + QLatin1Char('.') + QString::fromLatin1(m_extension);

    auto section = std::make_unique<OpenSection>();
    section->path = m_textDir + fileName;
    UserFileContent content = readUserFile(section->path);
    if (content.state == UserFileContent::State::Missing) {
        skip(name, QStringLiteral("there is no such file in the text directory"));
        return true;
    }
    if (content.state == UserFileContent::State::Unreadable)
        return fail(UpdateError::BookFileUnreadable,
            QStringLiteral("%1 could not be read (%2); it was not changed.").arg(fileName, content.error));
    if (content.bytes.isEmpty())
        return fail(UpdateError::BookFileEmpty, QStringLiteral("%1 is empty; it was not changed.").arg(fileName));

    // The bytes must be in their final place before SectionMerge is made, because it keeps a view
    // of them until finish().
    section->old = std::move(content.bytes);
    section->merge = std::make_unique<SectionMerge>(section->old);
    section->outcome.line = m_lineNumber;
    section->outcome.fileName = fileName;
    // Set only when everything has succeeded, so no return above leaves a half-prepared section
    // open.
    m_section = std::move(section);
    return true;
}

// Completes the merge and writes the book file if its bytes changed. With no section open it does
// nothing and succeeds, so handle can call it before every marker line.
bool Installation::finishSection()
{
    if (!m_section)
        return true;
    // Taken out of the member first, so no section is open any more whichever way this function
    // returns. The old bytes live on in the local until the comparison below is done.
    const std::unique_ptr<OpenSection> section = std::move(m_section);
    const QByteArray merged = section->merge->finish();
    SectionOutcome outcome = section->outcome;
    // A book without verses cannot be shown, and no later update can repair it.
    if (!holdsVerseLine(merged))
        return fail(UpdateError::BookWouldBeEmpty,
            QStringLiteral("The update would delete every verse of %1 (the section at line %2); %1 was not changed.")
                .arg(outcome.fileName)
                .arg(outcome.line));
    outcome.replaced = section->merge->replaced();
    outcome.inserted = section->merge->inserted();
    outcome.deleted = section->merge->deleted();
    outcome.state = SectionOutcome::State::Unchanged;
    // Bytes are compared, not the three lists: an old file with bare LF line ends comes out
    // different even when no verse changed, and is then written and counted as installed.
    if (merged != section->old) {
        // Written whole or not at all: a failure or a kill leaves the old file.
        QString why;
        if (!writeFileAtomically(section->path, merged, &why))
            return fail(UpdateError::BookFileNotWritten,
                QStringLiteral("%1 could not be written (%2); it was not changed.").arg(outcome.fileName, why));
        outcome.state = SectionOutcome::State::Installed;
    }
    m_result.sections.append(outcome);
    return true;
}

// Sets the error and returns false, so callers can return its result directly. The sections
// already recorded are kept.
bool Installation::fail(UpdateError error, const QString &description)
{
    m_result.error = error;
    m_result.errorDescription = description;
    return false;
}

} // namespace

// Looks at the sections and not at the error, so it is also true when an installation failed after
// its first book was written.
bool UpdateResult::changedAnyFile() const
{
    for (const SectionOutcome &section : sections) {
        if (section.state == SectionOutcome::State::Installed)
            return true;
    }
    return false;
}

UpdateResult installUpdateBytes(const QString &dataDir, const QByteArray &updateFile)
{
    // Checked before any section is merged, so nothing is half installed.
    if (const int line = firstOverlongLine(updateFile); line > 0)
        return refused(UpdateError::LineTooLong,
            QStringLiteral("Line %1 of the update file is longer than %2 MiB: this is not a text update; nothing "
                           "was installed.")
                .arg(line)
                .arg(kMaxUpdateLineBytes >> 20));
    // The length check above ran on the file's own bytes; from here on the text is Windows-1252.
    const UpdateFileText text = decodeUpdateFile(updateFile);
    if (text.unstorableLine > 0) {
        UpdateResult result;
        result.readAsUtf8 = true;
        result.error = UpdateError::CharacterNotStorable;
        // The code point is padded to at least four hex digits: 0x101 is shown as U+0101. toUcs4
        // joins a surrogate pair into one number, so a character beyond U+FFFF shows its real code
        // point.
        result.errorDescription
            = QStringLiteral("Line %1 of the update file holds \"%2\" (U+%3), which the book files cannot store; "
                             "nothing was installed.")
                  .arg(text.unstorableLine)
                  .arg(text.unstorable)
                  .arg(QString::number(text.unstorable.toUcs4().value(0), 16)
                           .toUpper()
                           .rightJustified(4, QLatin1Char('0')));
        return result;
    }
    // No index is built while the texts change; a build already running has
    // read some of the old texts, so its index is marked stale afterwards.
    TextsChange change(dataDir);
    UpdateResult result = Installation(dataDir).run(text.bytes);
    result.readAsUtf8 = text.readAsUtf8;
    // This runs for a failed result too, since the books written before the failure have changed
    // and their language's index is out of date.
    for (const SectionOutcome &section : result.sections) {
        if (section.state == SectionOutcome::State::Installed)
            change.changed(
                section.fileName.endsWith(QLatin1String(".lat")) ? SearchLanguage::Latin : SearchLanguage::English);
    }
    return result;
}

UpdateResult installUpdate(const QString &dataDir, const QString &updateFilePath)
{
    // The size is looked at first so that a huge file is never loaded. A path that is not a
    // regular file passes this check, and the read below reports on it.
    const QFileInfo info(updateFilePath);
    // Rounding up matters just over the limit: 64 MiB and one byte is reported as 65 MiB.
    const auto tooLarge = [&](qint64 size) {
        return refused(UpdateError::UpdateFileTooLarge,
            QStringLiteral("%1 is %2 MiB, more than the %3 MiB an update file may have: this is not a text update; "
                           "nothing was installed.")
                .arg(updateFilePath)
                .arg((size + (qint64(1) << 20) - 1) >> 20) // rounded up: never "64 MiB, more than 64"
                .arg(kMaxUpdateFileBytes >> 20));
    };
    if (info.isFile() && info.size() > kMaxUpdateFileBytes)
        return tooLarge(info.size());
    const UserFileContent content = readUserFile(updateFilePath);
    // It may have grown since it was looked at.
    if (content.bytes.size() > kMaxUpdateFileBytes)
        return tooLarge(content.bytes.size());
    if (content.state != UserFileContent::State::Read) {
        UpdateResult result;
        result.error = UpdateError::UpdateFileUnreadable;
        result.errorDescription = QStringLiteral("The update file could not be read (%1).")
                                      .arg(content.state == UserFileContent::State::Missing
                                              ? QStringLiteral("%1: no such file").arg(updateFilePath)
                                              : content.error);
        return result;
    }
    return installUpdateBytes(dataDir, content.bytes);
}

QStringList skippedSections(const UpdateResult &result)
{
    QStringList lines;
    for (const SectionOutcome &section : result.sections) {
        if (section.state == SectionOutcome::State::Skipped)
            lines << skippedLine(section);
    }
    return lines;
}

// Names come in the order of the update file, and a book with two installed sections is listed
// twice.
QStringList installedSections(const UpdateResult &result)
{
    QStringList names;
    for (const SectionOutcome &section : result.sections) {
        if (section.state == SectionOutcome::State::Installed)
            names << section.fileName;
    }
    return names;
}

// Gives each section one line in file order and ends with the totals, which are printed even when
// they are all 0. Only installed sections add to the totals.
QStringList updateSummary(const UpdateResult &result)
{
    QStringList lines;
    if (result.readAsUtf8)
        lines << QStringLiteral("the update file was read as UTF-8");
    int files = 0;
    qsizetype replaced = 0;
    qsizetype inserted = 0;
    qsizetype deleted = 0;
    for (const SectionOutcome &section : result.sections) {
        if (section.state == SectionOutcome::State::Skipped) {
            lines << skippedLine(section);
            continue;
        }
        if (section.state == SectionOutcome::State::Unchanged) {
            lines << QStringLiteral("%1: unchanged").arg(section.fileName);
            continue;
        }
        QStringList parts;
        if (!section.replaced.isEmpty())
            parts << QStringLiteral("replaced %1").arg(keyList(section.replaced));
        if (!section.inserted.isEmpty())
            parts << QStringLiteral("inserted %1").arg(keyList(section.inserted));
        if (!section.deleted.isEmpty())
            parts << QStringLiteral("deleted %1").arg(keyList(section.deleted));
        // The file was written although no verse was replaced, inserted or deleted, so only its
        // line ends can differ.
        if (parts.isEmpty())
            parts << QStringLiteral("rewritten with CR LF line ends");
        lines << QStringLiteral("%1: %2").arg(section.fileName, parts.join(QStringLiteral("; ")));
        ++files;
        replaced += section.replaced.size();
        inserted += section.inserted.size();
        deleted += section.deleted.size();
    }
    lines << QStringLiteral("book files changed: %1; verses replaced: %2, inserted: %3, deleted: %4")
                 .arg(files)
                 .arg(replaced)
                 .arg(inserted)
                 .arg(deleted);
    return lines;
}
