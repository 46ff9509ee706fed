#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The names a reader may type for a book: the catalogue's abbreviations in
// any letter case ("jo", "1 Cor"), the Latin names ("Joannes", "Regum I"),
// the Douay-Rheims English names ("John", "1 Kings", "Apocalypse") and the
// modern English names that name no other book in the Douay ("1 Samuel",
// "Revelation"; not "2 Kings", which is the Douay's 2Rg). Names fold i/j,
// u/v, æ/ae, œ/oe and accents, and ignore case, spaces and dots. A book's
// number may stand before the name ("1", "I", "First") or, as in the Latin
// names, after it ("Regum I"). A start of a name that fits one book only
// ("Gen", "Apoc") names that book. The short forms of modern and Catholic
// editions (BookShortForms.h: "Jn", "1 Kgs", "Ecclus") name their books.
struct BookNameMatch
{
    enum class Kind
    {
        Found,
        Ambiguous, // several books fit; suggestions lists them
        Unknown // no book fits; suggestions lists the closest names, if any
    };
    Kind kind = Kind::Unknown;
    int book = -1; // 1..73 when found
    QStringList suggestions; // names as written in the tables, best first
    // When found by a modern name the Douay-Rheims gives another name and
    // number: "1 Kgs is 3 Kings in the Douay-Rheims". Empty otherwise.
    QString note;
};

BookNameMatch matchBookName(QStringView name);

// Every name of the tables except the abbreviations, as written, for a
// completer: "1 Kings", "Regum I", "Canticle of Canticles", ...
QStringList typableBookNames();

// The book's Douay-Rheims title as the Douay prints it ("John", "3 Kings",
// "Apocalypse"); empty for an index outside 1..73.
QString douayBookName(int book);
