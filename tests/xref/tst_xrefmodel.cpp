/*
 * Passes strings through the cross-reference functions and compares what comes back, without files
 * or a window. The tables write the separator as "|", and value() turns it into the stored form. A
 * stored value becomes rows and is written back, a reciprocal entry is added to a chapter's value,
 * and two changed values are merged against their common base. The other tests cover the text of a
 * row, what a drop yields, and which characters cannot be stored.
 */
#include "SeparatedText.h"
#include "store/BookFiles.h"
#include "xref/StorableText.h"
#include "xref/XRefParsing.h"
#include "xref/XRefValue.h"

#include <QTest>

// Lets the data tables hold QList<XRefRow> in a column. The macro has to stand at global scope,
// outside the unnamed namespace below.
Q_DECLARE_METATYPE(XRefRow)

namespace {

// An empty tag means an ordinary entry and "*" a reciprocal one.
XRefRow row(const char *text, const char *comment, const char *tag = "")
{
    return {QString::fromUtf8(text), QString::fromUtf8(comment), QString::fromUtf8(tag)};
}

// Rows are compared in this form, as "[Is 7:14/sign/]", so a failed comparison prints the text,
// comment and tag that differ.
QString rowsText(const QList<XRefRow> &rows)
{
    QStringList out;
    for (const XRefRow &r : rows)
        out << QStringLiteral("[%1/%2/%3]").arg(r.text, r.comment, r.tag);
    return out.join(QLatin1Char(' '));
}

} // namespace

// The cross-reference value, its rows, the reciprocal rule, and what the
// list reads from its rows and from what is dropped on it.
class TestXRefModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsOfAValue_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QList<XRefRow>>("rows");
        QTest::addColumn<QString>("writtenBack");

        // An empty value has no rows, not one empty row, and is written back empty.
        QTest::newRow("empty") << QString() << QList<XRefRow> {} << QString();
        // Fields come in pairs, reference then comment, and each field is closed by a separator.
        // The star moves from the reference to the tag and is put back on writing.
        QTest::newRow("ordinary and reciprocal")
            << value("Is 7:14|sign|Mt 1:1*||") << QList<XRefRow> {row("Is 7:14", "sign"), row("Mt 1:1", "", "*")}
            << value("Is 7:14|sign|Mt 1:1*||");
        QTest::newRow("empty comments") << value("Gn 1:1||Ex 2:3-5||")
                                        << QList<XRefRow> {row("Gn 1:1", ""), row("Ex 2:3-5", "")}
                                        << value("Gn 1:1||Ex 2:3-5||");
        QTest::newRow("only the last star is the marker")
            << value("Gn 1:1**|x|") << QList<XRefRow> {row("Gn 1:1*", "x", "*")} << value("Gn 1:1**|x|");
        QTest::newRow("bookmark passage without colon")
            << value("Gn 3|seed|") << QList<XRefRow> {row("Gn 3", "seed")} << value("Gn 3|seed|");
        QTest::newRow("markup is just text")
            << value("Gn 1:1|<b>x</b>|") << QList<XRefRow> {row("Gn 1:1", "<b>x</b>")} << value("Gn 1:1|<b>x</b>|");
        // Damaged values from an edited file lose nothing; writing them back
        // closes the last entry.
        QTest::newRow("odd count: rest is the last comment")
            << value("Gn 1:1|a|Ex 2:3|tail") << QList<XRefRow> {row("Gn 1:1", "a"), row("Ex 2:3", "tail")}
            << value("Gn 1:1|a|Ex 2:3|tail|");
        // Three fields make one pair and a remainder. The remainder becomes a reference with an
        // empty comment, so writing it back adds two separators.
        QTest::newRow("text after the last entry")
            << value("Gn 1:1|a|junk") << QList<XRefRow> {row("Gn 1:1", "a"), row("junk", "")}
            << value("Gn 1:1|a|junk||");
    }

    void rowsOfAValue()
    {
        QFETCH(QString, stored);
        QFETCH(QList<XRefRow>, rows);
        QFETCH(QString, writtenBack);
        // Reading and writing back are checked together: a sound value returns unchanged, a
        // damaged one returns with its last entry closed.
        const QList<XRefRow> shown = XRefModel::ShowRefs(stored);
        QCOMPARE(rowsText(shown), rowsText(rows));
        QCOMPARE(XRefModel::UpdateRefs(shown), writtenBack);
    }

    void reciprocalRule_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("abbrev");
        QTest::addColumn<int>("chapter");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("result");

        // The entry is built from the abbreviation and chapter, with verse 1 and the star: "Gn"
        // and 1 give Gn 1:1*.
        QTest::newRow("new") << QString() << "Gn" << 1 << "c" << value("Gn 1:1*|c|");
        QTest::newRow("empty comment") << QString() << "Gn" << 1 << "" << value("Gn 1:1*||");
        QTest::newRow("after the others")
            << value("Is 7:14|sign|") << "Gn" << 1 << "c" << value("Is 7:14|sign|Gn 1:1*|c|");
        QTest::newRow("made again takes the new comment")
            << value("Gn 1:1*|c|") << "Gn" << 1 << "d" << value("Gn 1:1*|d|");
        // The old entry is taken out and the new one appended, so its place in the list changes
        // along with its comment.
        QTest::newRow("made again moves to the end")
            << value("Gn 1:1*|c|Is 7:14|sign|") << "Gn" << 1 << "d" << value("Is 7:14|sign|Gn 1:1*|d|");
        QTest::newRow("only the first of two is replaced")
            << value("Gn 1:1*|a|Gn 1:1*|b|") << "Gn" << 1 << "c" << value("Gn 1:1*|b|Gn 1:1*|c|");
        // A reference to the chapter that is already there is enough, so nothing is added and its
        // own comment stays.
        QTest::newRow("an ordinary entry there already")
            << value("Gn 1:5|x|") << "Gn" << 1 << "c" << value("Gn 1:5|x|");
        QTest::newRow("an ordinary entry to verse 1") << value("Gn 1:1|x|") << "Gn" << 1 << "c" << value("Gn 1:1|x|");
        // Just the form with verse 1 and a star is replaced. This one still refers to Gn 1, so it
        // blocks the new entry and is left alone.
        QTest::newRow("a marked entry to another verse")
            << value("Gn 1:5*|x|") << "Gn" << 1 << "c" << value("Gn 1:5*|x|");
        // The chapter has to match as a whole number: a comparison of beginnings would take Gn 10
        // for Gn 1.
        QTest::newRow("Gn 10:3 is not Gn 1") << value("Gn 10:3||") << "Gn" << 1 << "c" << value("Gn 10:3||Gn 1:1*|c|");
        // The abbreviation has to match from its start: finding "Jo 1:1*" inside the text would
        // replace the wrong entry.
        QTest::newRow("1Jo 1:1* is not from Jo 1")
            << value("1Jo 1:1*|x|") << "Jo" << 1 << "c" << value("1Jo 1:1*|x|Jo 1:1*|c|");
        QTest::newRow("case counts") << value("gn 1:1*|x|") << "Gn" << 1 << "c" << value("gn 1:1*|x|Gn 1:1*|c|");
        QTest::newRow("a row without a blank refers nowhere")
            << value("Gn1|x|") << "Gn" << 1 << "c" << value("Gn1|x|Gn 1:1*|c|");
        // Ps 11 must not count as chapter 118, and the refreshed entry moves behind it.
        QTest::newRow("chapter 118") << value("Ps 118:1*|old|Ps 11:1||") << "Ps" << 118 << "new"
                                     << value("Ps 11:1||Ps 118:1*|new|");
    }

    void reciprocalRule()
    {
        QFETCH(QString, target);
        QFETCH(QString, abbrev);
        QFETCH(int, chapter);
        QFETCH(QString, comment);
        QFETCH(QString, result);
        QCOMPARE(XRefModel::withReciprocal(target, abbrev, chapter, comment), result);
    }

    void followingAndEditingARow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("book");
        QTest::addColumn<int>("chapter");
        QTest::addColumn<int>("verse");
        QTest::addColumn<QString>("versePart");

        QTest::newRow("verse") << "Ex 2:3" << 2 << 2 << 3 << "3";
        // The verse is the start of the range, for following the row, while the verse part keeps
        // "3-12" whole, for editing it.
        QTest::newRow("range") << "Mt 5:3-12" << 47 << 5 << 3 << "3-12";
        QTest::newRow("reciprocal") << "Gn 1:1" << 1 << 1 << 1 << "1";
        // Without a colon there is no verse: the number is 0 and the verse part empty, while the
        // chapter is still read.
        QTest::newRow("no colon") << "Gn 3" << 1 << 3 << 0 << "";
        QTest::newRow("no verse number") << "Gn 3:abc" << 1 << 3 << 0 << "abc";
        // The blank divides book from chapter. Without it nothing is read, not even the chapter.
        QTest::newRow("no blank") << "Gn3:1" << -1 << 0 << 0 << "";
        // Chapter and verse are filled in even when the book is not found, so a caller has to look
        // at the book for -1.
        QTest::newRow("unknown book") << "Xy 1:1" << -1 << 1 << 1 << "1";
        QTest::newRow("case counts") << "gn 1:1" << -1 << 1 << 1 << "1";
        QTest::newRow("empty") << "" << -1 << 0 << 0 << "";
    }

    void followingAndEditingARow()
    {
        QFETCH(QString, text);
        const XRefParsing::RowTarget target = XRefParsing::parseRow(text);
        QTEST(target.book, "book");
        QTEST(target.chapter, "chapter");
        QTEST(target.verse, "verse");
        QTEST(target.versePart, "versePart");
    }

    void droppedListEntry_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("added");
        QTest::addColumn<int>("book");
        QTest::addColumn<int>("chapter");

        // The entry becomes the row's text as it is, verse included, with an empty comment and
        // tag.
        QTest::newRow("history line") << "Gn 3:15" << true << 1 << 3;
        QTest::newRow("psalm") << "Ps 118:105" << true << 21 << 118;
        QTest::newRow("empty") << "" << false << -1 << 0;
        QTest::newRow("unknown book") << "Xy 3:15" << false << -1 << 0;
        QTest::newRow("no blank") << "Gn" << false << -1 << 0;
    }

    void droppedListEntry()
    {
        QFETCH(QString, entry);
        QFETCH(bool, added);
        const std::optional<XRefParsing::DroppedRef> ref = XRefParsing::droppedListEntry(entry);
        QCOMPARE(ref.has_value(), added);
        // A refused entry has nothing to read, and its book and chapter columns are there just to
        // fill the row.
        if (!ref)
            return;
        QCOMPARE(rowsText({ref->row}), rowsText({XRefRow {entry, QString(), QString()}}));
        QTEST(ref->book, "book");
        QTEST(ref->chapter, "chapter");
    }

    void droppedBookmark()
    {
        // Passages stand before the separator, divided by semicolons, and share the comment behind
        // it. The unknown Xy is left out without losing its neighbours. The comment is trimmed,
        // and its line break, though two characters, becomes one blank.
        const std::optional<QList<XRefParsing::DroppedRef>> refs
            = XRefParsing::droppedBookmark(value("Is 7:10-15 ; Xy 1:1 ; Lc 1:26-38|  Ecce virgo\r\nconcipiet  "));
        QVERIFY(refs);
        // Checked before at() is used, which must not be called with an index past the end.
        QCOMPARE(refs->size(), 2);
        QCOMPARE(rowsText({refs->at(0).row, refs->at(1).row}),
            rowsText({row("Is 7:10-15", "Ecce virgo concipiet"), row("Lc 1:26-38", "Ecce virgo concipiet")}));
        QCOMPARE(refs->at(0).book, 27);
        QCOMPARE(refs->at(0).chapter, 7);
        QCOMPARE(refs->at(1).book, 49);
        QCOMPARE(refs->at(1).chapter, 1);
    }

    void droppedBookmarkEdges_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("rowsWritten");
        QTest::addColumn<QString>("rows");

        // No separator gives no list at all, while data with a separator but no usable passage
        // gives an empty list. The rowsWritten column keeps the two apart.
        QTest::newRow("no separator: nothing at all") << "Gn 1:1" << false << "";
        QTest::newRow("no passages") << value("|a comment") << true << "";
        // Blanks around a passage are trimmed, and empty pieces between semicolons yield no row.
        QTest::newRow("empty pieces skipped") << value(" ; Gn 1:1 ;; |") << true << "[Gn 1:1//]";
        QTest::newRow("passage without verse") << value("Gn 3|") << true << "[Gn 3//]";
        QTest::newRow("passage without blank skipped") << value("Gn ; Gn3|") << true << "";
        QTest::newRow("hyphen before the blank") << value("Gn-Ex 1:1|") << true << "";
        // The range runs into the next chapter and is neither split nor shortened.
        QTest::newRow("wide range kept whole") << value("Gn 1:1-2:3|x") << true << "[Gn 1:1-2:3/x/]";
        // A lone line break or a second separator in the comment would split
        // the stored entry or the file's line.
        QTest::newRow("lone line breaks and separators become blanks")
            << value("Gn 1:1|a\nb\rc|d") << true << "[Gn 1:1/a b c d/]";
        // Trimming takes off blanks alone, so the tabs at both ends stay in the comment.
        QTest::newRow("tabs are not blanks") << value("Gn 1:1|\tx\t") << true << "[Gn 1:1/\tx\t/]";
    }

    void droppedBookmarkEdges()
    {
        QFETCH(QString, data);
        QFETCH(bool, rowsWritten);
        const std::optional<QList<XRefParsing::DroppedRef>> refs = XRefParsing::droppedBookmark(data);
        // Compared before the rows, because a missing list and an empty one both give an empty
        // rows text.
        QCOMPARE(refs.has_value(), rowsWritten);
        QList<XRefRow> rows;
        if (refs) {
            for (const XRefParsing::DroppedRef &ref : *refs)
                rows << ref.row;
        }
        QTEST(rowsText(rows), "rows");
    }

    void storableText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("inNote");
        QTest::addColumn<QStringList>("inField");

        QTest::newRow("plain") << "Ecce virgo" << QStringList() << QStringList();
        // The capital Þ can be stored, although the small þ is the separator: the two are
        // different characters.
        QTest::newRow("Windows-1252 letters") << "æ œ ë € ‚ ž Þ" << QStringList() << QStringList();
        QTest::newRow("markup is text") << "<b>x</b> &amp;" << QStringList() << QStringList();
        // The character occurs twice but is reported once.
        QTest::newRow("separator") << "a\u00feb\u00fe" << QStringList {"\u00fe"} << QStringList {"\u00fe"};
        // A note may run over several lines, but a field may not, so the breaks are reported for
        // the field alone, as separate \r and \n.
        QTest::newRow("line breaks") << "a\r\nb\nc" << QStringList() << QStringList {"\r", "\n"};
        // Characters come in the order they first appear, without repeats: the second λ adds
        // nothing, and the blank can be stored.
        QTest::newRow("outside the code page")
            << "λόγος λ" << QStringList {"λ", "ό", "γ", "ο", "ς"} << QStringList {"λ", "ό", "γ", "ο", "ς"};
    }

    void storableText()
    {
        QFETCH(QString, typed);
        QTEST(StorableText::unstorableInNote(typed), "inNote");
        QTEST(StorableText::unstorableInField(typed), "inField");
    }

    // A chapter's cross references that this run and another both changed.
    void mergingTwoRunsValues_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("ours");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QString>("merged");
        // What ours added comes before what theirs added, so the order depends on which run does
        // the merging.
        QTest::newRow("each added an entry")
            << value("") << value("Ex 1:3|a|") << value("Ex 1:5|b|") << value("Ex 1:3|a|Ex 1:5|b|");
        // An entry of the base that is missing on one side counts as deleted there. Ex 1:1 is gone
        // from theirs, so it goes, although ours still has it.
        QTest::newRow("theirs deleted one ours kept")
            << value("Ex 1:1|1|Ex 2:2|2|") << value("Ex 1:1|1|Ex 2:2|2|Lv 3:3|3|") << value("Ex 2:2|2|")
            << value("Ex 2:2|2|Lv 3:3|3|");
        QTest::newRow("ours deleted one theirs kept")
            << value("Ex 1:1|1|Ex 2:2|2|") << value("Ex 2:2|2|") << value("Ex 1:1|1|Ex 2:2|2|Lv 3:3|3|")
            << value("Ex 2:2|2|Lv 3:3|3|");
        QTest::newRow("both added the same entry")
            << value("") << value("Ex 1:3|a|") << value("Ex 1:3|a|") << value("Ex 1:3|a|");
        // Two ordinary entries with different comments would both stay, but a chapter keeps one
        // reciprocal entry per source. The comment of ours wins, x over y.
        QTest::newRow("both made the reciprocal entry: one, the later")
            << value("Lv 1:1||") << value("Lv 1:1||Gn 1:1*|x|") << value("Lv 1:1||Gn 1:1*|y|")
            << value("Lv 1:1||Gn 1:1*|x|");
        // Ours still has the base's comment c, so the change to e in theirs is taken and the entry
        // moves to the end, as when a reciprocal entry is made again.
        QTest::newRow("theirs refreshed a reciprocal entry ours kept")
            << value("Gn 1:1*|c|") << value("Gn 1:1*|c|Ex 2:2||") << value("Gn 1:1*|e|") << value("Ex 2:2||Gn 1:1*|e|");
        // An entry is its reference and comment together. A changed comment therefore reads as the
        // old entry deleted and a new one added on each side, and both new ones stay.
        QTest::newRow("both changed one comment: both kept")
            << value("Ex 1:1|c|") << value("Ex 1:1|o|") << value("Ex 1:1|t|") << value("Ex 1:1|o|Ex 1:1|t|");
    }

    void mergingTwoRunsValues()
    {
        QFETCH(QString, base);
        QFETCH(QString, ours);
        QFETCH(QString, theirs);
        // The order of the arguments matters: with ours and theirs exchanged, added entries would
        // change places and the other reciprocal comment would win.
        QTEST(XRefModel::mergeValues(base, ours, theirs), "merged");
    }
};

QTEST_GUILESS_MAIN(TestXRefModel)
#include "tst_xrefmodel.moc"
