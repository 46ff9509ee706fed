/*
 * Writes passages and bookmarks out in other formats. The show functions first gather the ranges
 * of the passage from the catalogue into blocks through collectAll; runFormattedShow then turns
 * the blocks into text, while runPdfShow uses them only as a check and leaves the layout to a
 * separate helper process. printArguments and readPrintArguments are the two ends of that helper's
 * command line and have to change together. runExportBookmarksCommand reads its own arguments and
 * saves a document built from one bookmark node.
 */
#include "cli/ExportCommands.h"

#include "bookmarks/BookmarkFile.h"
#include "export/BookmarkExport.h"
#include "export/ExportFile.h"
#include "store/Catalogue.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

PassageStyle styleOf(const Options &options, bool keepLayout)
{
    return {options.latinStyle(), options.CiteAsForm, keepLayout,
        options.psalmNumbering() == PsalmNumbering::Numbering::Hebrew};
}

// Stops at the first range that cannot be collected and reports it on err. Blocks gathered before
// it stay in the list, so the callers give up on false instead of printing a part.
bool collectAll(
    CliContext &context, Catalogue &catalogue, const Passage &passage, bool keepLayout, QList<PassageBlock> *blocks)
{
    for (const VerseRange &range : passage) {
        PassageBlock block;
        QString error;
        if (!collectPassage(catalogue, range, styleOf(context.options, keepLayout), &block, &error)) {
            context.err << "quillmere show: " << error << '\n';
            return false;
        }
        blocks->append(block);
    }
    return true;
}

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Beside this program (build tree, portable copy) or where the window
// program is installed.
QString printHelperProgram()
{
    // Under Linux /proc/self/exe names the running program; resolving its links finds the
    // directory of the real file even when quillmere was started through a symbolic link.
    const QDir here = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absoluteDir();
    // The bare name is tried first, so a helper beside the program wins over an installed one.
    // filePath leaves an absolute path as it is, so the second entry may be absolute or relative
    // to this directory.
    for (const QString &relative :
        {QStringLiteral("quillmere-print"), QStringLiteral(QUILLMERE_HELPER_DIR "/quillmere-print")}) {
        const QFileInfo candidate(here.filePath(relative));
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.absoluteFilePath();
    }
    return {};
}

} // namespace

int runFormattedShow(CliContext &context, const Passage &passage, const QString &format)
{
    Catalogue catalogue(context.dataDir);
    QList<PassageBlock> blocks;
    if (!collectAll(context, catalogue, passage, false, &blocks))
        return kExitFailure;
    ExportDocument document;
    ExportSection section;
    section.blocks = blocks;
    document.sections << section;
    if (format == QLatin1String("text")) {
        QStringList parts;
        for (const PassageBlock &block : blocks)
            parts << passagePlainText(block, PassageLanguages::Both);
        context.out << parts.join(QStringLiteral("\n\n")) << '\n';
    } else if (format == QLatin1String("markdown")) {
        context.out << documentMarkdown(document);
    } else if (format == QLatin1String("html")) {
        context.out << documentHtml(document);
    } else if (format == QLatin1String("json")) {
        context.out << documentJson(document);
    } else {
        context.err << "quillmere show: --format takes text, markdown, html or json\n";
        return kExitFailure;
    }
    return kExitOk;
}

// Each range becomes five numbers in the order readPrintArguments expects: 1:26 to 2:3 in book 1
// gives 1 1 26 2 3. The options go before the "--", which marks where the numbers begin.
QStringList printArguments(const QString &dataDir, const QString &file, const Options &options, const Passage &passage)
{
    QStringList args {dataDir, file};
    args << QStringLiteral("FontName=") + options.FontName << QStringLiteral("FontSize=%1").arg(options.FontSize)
         << QStringLiteral("Paragraphs=") + boolText(options.Paragraphs)
         << QStringLiteral("Poetry=") + boolText(options.Poetry) << QStringLiteral("IJ=") + boolText(options.IJ)
         << QStringLiteral("UV=") + boolText(options.UV) << QStringLiteral("AE=") + boolText(options.AE)
         << QStringLiteral("CiteAs=") + citeAsText(options.CiteAsForm) << QStringLiteral("--");
    for (const VerseRange &r : passage) {
        for (int n : {r.book, r.firstChapter, r.firstVerse, r.lastChapter, r.lastVerse})
            args << QString::number(n);
    }
    return args;
}

bool readPrintArguments(
    const QStringList &arguments, QString *dataDir, QString *file, Options *options, Passage *passage, QString *error)
{
    const qsizetype end = arguments.indexOf(QStringLiteral("--"));
    // A missing "--" gives end = -1 and fails the second test. With two options "--" stands at 4
    // and one range makes 10 arguments, so 10 - 4 - 1 = 5 passes; an incomplete group of five, or
    // no range at all, is refused.
    if (arguments.size() < 2 || end < 2 || (arguments.size() - end - 1) % 5 != 0 || arguments.size() - end - 1 == 0) {
        *error = QStringLiteral("give DATA-DIR FILE [KEY=VALUE ...] -- BOOK CHAPTER VERSE CHAPTER VERSE ...");
        return false;
    }
    *dataDir = arguments[0];
    *file = arguments[1];
    // The results are filled in while reading, so after a false return the options and the passage
    // may hold only a part of the arguments.
    for (qsizetype i = 2; i < end; ++i) {
        const qsizetype eq = arguments[i].indexOf(QLatin1Char('='));
        if (eq <= 0 || !options->set(arguments[i].left(eq), arguments[i].mid(eq + 1))) {
            *error = QStringLiteral("not an option: ") + arguments[i];
            return false;
        }
    }
    for (qsizetype i = end + 1; i < arguments.size(); i += 5) {
        int n[5];
        for (int k = 0; k < 5; ++k) {
            bool ok = false;
            n[k] = arguments[i + k].toInt(&ok);
            if (!ok) {
                *error = QStringLiteral("not a number: ") + arguments[i + k];
                return false;
            }
        }
        passage->append({n[0], n[1], n[2], n[3], n[4]});
    }
    return true;
}

int runPdfShow(CliContext &context, const Passage &passage, const QString &file)
{
    // The passage is checked here, so that its errors read as show's own.
    Catalogue catalogue(context.dataDir);
    QList<PassageBlock> blocks;
    if (!collectAll(context, catalogue, passage, true, &blocks))
        return kExitFailure;
    const QString helper = printHelperProgram();
    if (helper.isEmpty()) {
        context.err << "quillmere show: --pdf needs quillmere-print, which is not installed beside quillmere\n";
        return kExitFailure;
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt's offscreen platform needs no display; insert replaces a value inherited from the user's
    // environment.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(
        helper, printArguments(context.dataDir, QFileInfo(file).absoluteFilePath(), context.options, passage));
    // -1 waits without a time limit. A helper that could not start or that crashed ends here; one
    // that ran and returned a code other than 0 becomes kExitFailure below.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) {
        context.err << "quillmere show: " << helper << ": " << process.errorString() << '\n';
        return kExitFailure;
    }
    return process.exitCode() == 0 ? kExitOk : kExitFailure;
}

int runExportBookmarksCommand(CliContext &context, const QStringList &arguments)
{
    QString folder;
    QString format;
    QStringList rest;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        if (arg == QLatin1String("--folder") && i + 1 < arguments.size())
            folder = arguments[++i];
        else if (arg.startsWith(QLatin1String("--folder=")))
            folder = arg.mid(9);
        else if (arg == QLatin1String("--format") && i + 1 < arguments.size())
            format = arguments[++i];
        else if (arg.startsWith(QLatin1String("--format=")))
            format = arg.mid(9);
        else
            rest << arg;
    }
    // An absent or misspelled format ends as Unknown and is refused below, together with a missing
    // FILE or more than one.
    const ExportFormat chosen = format == QLatin1String("markdown") ? ExportFormat::Markdown
        : format == QLatin1String("html")                           ? ExportFormat::Html
                                                                    : ExportFormat::Unknown;
    if (rest.size() != 1 || chosen == ExportFormat::Unknown) {
        context.err << "quillmere export-bookmarks: give [--folder PATH] --format markdown|html FILE\n";
        return kExitFailure;
    }
    BookmarkFile bookmarks(context.dataDir + QStringLiteral("/bookmarks"));
    const BookmarkTree tree = bookmarks.read();
    if (bookmarks.isUnreadable()) {
        context.err << "quillmere export-bookmarks: " << bookmarks.error() << '\n';
        return kExitFailure;
    }
    // node points into tree, so tree has to stay alive until the document is built.
    const BookmarkNode *node = folder.isEmpty() ? tree.root.get() : bookmarkAtPath(*tree.root, folder);
    if (!node) {
        context.err << "quillmere export-bookmarks: no bookmark " << folder << " (give the path from the root, as "
                    << bookmarkRootText() << "\\Lent)\n";
        return kExitFailure;
    }
    Catalogue catalogue(context.dataDir);
    QByteArray bytes;
    exportText(bookmarkDocument(catalogue, *node, styleOf(context.options, false)), chosen, &bytes);
    QString error;
    // Writing comes last, so the refusals above leave an existing FILE as it was.
    if (!saveFileAtomically(rest.first(), bytes, &error)) {
        context.err << "quillmere export-bookmarks: " << error << '\n';
        return kExitFailure;
    }
    return kExitOk;
}
