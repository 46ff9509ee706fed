// quillmere-print: `quillmere show --pdf` runs it, without a display, to
// write the print layout of a passage; the command line itself links QtCore
// alone. Its arguments are made by printArguments (cli/ExportCommands.h).
#include "cli/CommandLine.h"
#include "cli/ExportCommands.h"
#include "export/PassagePrint.h"
#include "store/Catalogue.h"

#include <QFont>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    QString dataDir;
    QString file;
    Options options;
    Passage passage;
    QString error;
    if (!readPrintArguments(argumentsOf(argc, argv), &dataDir, &file, &options, &passage, &error)) {
        err << "quillmere-print: " << error << '\n';
        return kExitFailure;
    }
    Catalogue catalogue(dataDir);
    ExportDocument document;
    for (const VerseRange &range : passage) {
        PassageBlock block;
        if (!collectPassage(catalogue, range, {options.latinStyle(), options.CiteAsForm, true}, &block, &error)) {
            err << "quillmere show: " << error << '\n';
            return kExitFailure;
        }
        if (document.sections.isEmpty())
            document = passageDocument(block, true);
        else
            document.sections.first().blocks << block;
    }
    if (!writePdf(file, document, QFont(options.FontName, options.FontSize), &error)) {
        err << "quillmere show: " << error << '\n';
        return kExitFailure;
    }
    return kExitOk;
}
