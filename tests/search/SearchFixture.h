#pragma once

#include "Fixture.h"

#include <QMap>
#include <QString>
#include <QStringList>

// A small data directory for searching: a few books whose verses the tests
// know, indexed by the program's own preparation and indexing step with the
// real swish-e. See SearchFixture.cpp for the verses.
//
//   Latin "multitudo" is in 501 verses (Lv 1:1-501), "quingenti" in 500;
//   English "x<letter>x" is Ex 1:n for the n-th Latin-1 letter (see accentedLetters()).
class SearchTexts
{
public:
    // Fails the test when swish-e is not on the PATH: the search tests are
    // about the real engine and must not pass without it.
    static void requireEngine();

    static void write(const DataDirFixture &dir);

    // Writes the texts and builds l.idx and e.idx in the data directory.
    static void writeAndIndex(const DataDirFixture &dir);

    // The Latin-1 letters U+00C0..U+00FF (without × and ÷), in the order of Ex 1.
    static QString accentedLetters();

    // Texts with 4,000 Latin verses of twelve "dq" words each, and a query
    // of those words that takes swish-e more memory than kSmallMemoryLimit
    // (about 80 MB) while "dq*" alone needs much less.
    static void writeGreedy(const DataDirFixture &dir);
    static QString greedyQuery();
    static constexpr qint64 kSmallMemoryLimit = qint64(64) << 20;

    // A stand-in for swish-e in the data directory that waits until
    // openGate() before it runs the real engine with its arguments and
    // input: a build that stays running for as long as a test needs.
    // It is written as `name` under the data directory ("bin/swish-e" can
    // stand in on the PATH).
    static QString writeGatedEngine(const DataDirFixture &dir, const QString &name = QStringLiteral("gated-engine"));
    static void openGate(const DataDirFixture &dir);
};

// Lines "c:v text" for a book whose chapter c has versesPerChapter[c-1]
// verses; the verses named in `verses` ("c:v") get that text, the others
// `filler` followed by "c v".
QStringList bookLines(const QList<int> &versesPerChapter, const QMap<QString, QString> &verses, const QString &filler);

// The processes whose command line mentions the text (from /proc).
QList<int> processesMentioning(const QString &text);

// The file names directly in a directory, sorted.
QStringList directoryListing(const QString &path);
