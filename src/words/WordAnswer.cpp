/*
 * Parses the text a Latin dictionary engine prints for one word into forms, entries, meanings and
 * notes, and puts the parsed codes into English. parseWordAnswer() goes line by line: the helpers
 * decide what kind of line it is, and a small state says whether a line of free text may be a
 * meaning at that place. Forms wait in a list until the line that shows which entry they belong
 * to. A line that fits nowhere makes the whole answer Unreadable, so a change in the engine's
 * output shows up as an error and not as a half-read entry.
 */
#include "words/WordAnswer.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// The column where a form line's part of speech begins.
constexpr int kPartColumn = 21;

const QStringList &partsOfSpeech()
{
    static const QStringList parts {QStringLiteral("N"), QStringLiteral("V"), QStringLiteral("ADJ"),
        QStringLiteral("ADV"), QStringLiteral("PREP"), QStringLiteral("CONJ"), QStringLiteral("INTERJ"),
        QStringLiteral("PRON"), QStringLiteral("NUM"), QStringLiteral("VPAR"), QStringLiteral("SUPINE"),
        QStringLiteral("PACK"), QStringLiteral("TACKON"), QStringLiteral("PREFIX"), QStringLiteral("SUFFIX")};
    return parts;
}

// readFormLine() accepts a code only if it is a key here, and described() prints its value. "X"
// has an empty value on purpose: it is a valid code that adds no word to the description. "N"
// means neuter here, while as the first token of a form line it is a part of speech; the two never
// mix because that first token is taken off before the codes are read.
const QHash<QString, QString> &codeWords()
{
    static const QHash<QString, QString> words {
        {QStringLiteral("NOM"), QStringLiteral("nominative")},
        {QStringLiteral("GEN"), QStringLiteral("genitive")},
        {QStringLiteral("DAT"), QStringLiteral("dative")},
        {QStringLiteral("ACC"), QStringLiteral("accusative")},
        {QStringLiteral("ABL"), QStringLiteral("ablative")},
        {QStringLiteral("VOC"), QStringLiteral("vocative")},
        {QStringLiteral("LOC"), QStringLiteral("locative")},
        {QStringLiteral("S"), QStringLiteral("singular")},
        {QStringLiteral("P"), QStringLiteral("plural")},
        {QStringLiteral("M"), QStringLiteral("masculine")},
        {QStringLiteral("F"), QStringLiteral("feminine")},
        {QStringLiteral("N"), QStringLiteral("neuter")},
        {QStringLiteral("C"), QStringLiteral("common gender")},
        {QStringLiteral("X"), QString()},
        {QStringLiteral("PRES"), QStringLiteral("present")},
        {QStringLiteral("IMPF"), QStringLiteral("imperfect")},
        {QStringLiteral("FUT"), QStringLiteral("future")},
        {QStringLiteral("PERF"), QStringLiteral("perfect")},
        {QStringLiteral("PLUP"), QStringLiteral("pluperfect")},
        {QStringLiteral("FUTP"), QStringLiteral("future perfect")},
        {QStringLiteral("ACTIVE"), QStringLiteral("active")},
        {QStringLiteral("PASSIVE"), QStringLiteral("passive")},
        {QStringLiteral("IND"), QStringLiteral("indicative")},
        {QStringLiteral("SUB"), QStringLiteral("subjunctive")},
        {QStringLiteral("IMP"), QStringLiteral("imperative")},
        {QStringLiteral("INF"), QStringLiteral("infinitive")},
        {QStringLiteral("PPL"), QStringLiteral("participle")},
        {QStringLiteral("POS"), QStringLiteral("positive")},
        {QStringLiteral("COMP"), QStringLiteral("comparative")},
        {QStringLiteral("SUPER"), QStringLiteral("superlative")},
        {QStringLiteral("CARD"), QStringLiteral("cardinal")},
        {QStringLiteral("ORD"), QStringLiteral("ordinal")},
        {QStringLiteral("DIST"), QStringLiteral("distributive")},
        {QStringLiteral("ADVERB"), QStringLiteral("numeral adverb")},
    };
    return words;
}

QString ordinal(int n)
{
    switch (n) {
    case 1:
        return QStringLiteral("1st");
    case 2:
        return QStringLiteral("2nd");
    case 3:
        return QStringLiteral("3rd");
    default:
        return QString::number(n) + QStringLiteral("th");
    }
}

// Small letters must follow the optional capital, so codes such as "PERF" or "S" do not match and
// cannot pass for remarks.
bool isRemark(const QString &token)
{
    // Age and frequency words: "Early", "Late", "NeoLatin", "uncommon".
    static const QRegularExpression remark(QStringLiteral("^[A-Z]?[a-z]+(Latin)?$"));
    return remark.match(token).hasMatch();
}

// A form line, or false when the line is not one.
bool readFormLine(const QString &line, WordForm *form, QString *error)
{
    // The fixed column tells a form line from free text: it starts at the margin, has a blank just
    // before the part of speech and text after it. Returning false with the error left empty means
    // "not a form line", and the caller goes on to try other kinds.
    if (line.size() <= kPartColumn || line.at(0).isSpace() || line.at(kPartColumn - 1) != QLatin1Char(' '))
        return false;
    const QString word = line.left(kPartColumn).trimmed();
    if (word.isEmpty() || word.contains(QLatin1Char(' ')))
        return false;
    QStringList tokens = line.mid(kPartColumn).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The part of speech must match a whole token of the list; free text that happens to have a
    // blank at the right column is mostly turned away here.
    if (tokens.isEmpty() || !partsOfSpeech().contains(tokens.first()))
        return false;
    form->partOfSpeech = tokens.takeFirst();
    // "dix.it" gives the stem "dix" and the ending "it"; a word without a dot is all stem.
    const qsizetype dot = word.indexOf(QLatin1Char('.'));
    form->stem = dot < 0 ? word : word.left(dot);
    form->ending = dot < 0 ? QString() : word.mid(dot + 1);
    for (const QString &token : std::as_const(tokens)) {
        bool number = false;
        token.toInt(&number);
        // Codes come first and remarks last. Once a remark has been stored, a number or a known
        // code is refused as well, so "3 S Early" is read but "Early 3 S" is an error.
        if (form->remarks.isEmpty() && (number || codeWords().contains(token)))
            form->codes << token;
        else if (isRemark(token))
            form->remarks << token;
        else {
            *error = QStringLiteral("unknown code \"%1\" in the line \"%2\"").arg(token, line.trimmed());
            // False with the error set means the line did look like a form but holds a token
            // nobody knows; parseWordAnswer() then gives up on the whole answer instead of taking
            // the line for a meaning.
            return false;
        }
    }
    return true;
}

// The starts are matched against the untrimmed line, so an indented line is not taken for a note.
bool isNote(const QString &line)
{
    static const QStringList starts {QStringLiteral("Syncope "), QStringLiteral("Syncopated "),
        QStringLiteral("Word mod "), QStringLiteral("An internal '"), QStringLiteral("An initial '"),
        QStringLiteral("A doubled consonant"), QStringLiteral("Two words"), QStringLiteral("May be 2 words combined"),
        QStringLiteral("It is very likely a compound"), QStringLiteral("Slur "), QStringLiteral("Bad Roman Numeral"),
        QStringLiteral("Some forms of "), QStringLiteral("A Terminal '")};
    for (const QString &start : starts) {
        if (line.startsWith(start))
            return true;
    }
    return false;
}

bool isDictionaryLine(const QString &line)
{
    // Five capitals in brackets, as in "[XXXAO]", mark a dictionary line when a blank or the end
    // of the line follows; other text in brackets does not match.
    static const QRegularExpression codes(QStringLiteral("\\[[A-Z]{5}\\]\\s*($|\\s)"));
    return codes.match(line).hasMatch();
}

// These parts of speech make an entry of their own from the form line alone, without waiting for a
// dictionary line.
bool isAffix(const QString &partOfSpeech)
{
    return partOfSpeech == QLatin1String("TACKON") || partOfSpeech == QLatin1String("PREFIX")
        || partOfSpeech == QLatin1String("SUFFIX") || partOfSpeech == QLatin1String("PACK");
}

// The lemma is the headword up to its first comma, folded: "dico, dicere, dixi, dictus" gives
// "dico". Without a headword the first form stands in, stem and ending joined, so "dix.it" gives
// "dixit".
QString lemmaOf(const QString &headword, const QList<WordForm> &forms)
{
    QString first = headword.section(QLatin1Char(','), 0, 0).trimmed();
    // An entry of the engine's own list of irregular words prints the codes only.
    if (first.isEmpty() && !forms.isEmpty())
        first = forms.first().stem + forms.first().ending;
    first = foldLatinWord(first);
    for (const QChar c : std::as_const(first)) {
        // A lemma with anything but a to z left after the fold, a space included, becomes empty,
        // and lemmas() then passes the entry over.
        if (c < QLatin1Char('a') || c > QLatin1Char('z'))
            return {};
    }
    return first;
}

} // namespace

QString foldLatinWord(const QString &word)
{
    // Lower case comes first so that the replacements below need only the small letters: "Juvenis"
    // becomes "iuuenis".
    QString folded = word.toLower();
    folded.replace(QLatin1Char('j'), QLatin1Char('i'));
    folded.replace(QLatin1Char('v'), QLatin1Char('u'));
    folded.replace(QChar(0x00e6), QStringLiteral("ae"));
    folded.replace(QChar(0x0153), QStringLiteral("oe"));
    folded.replace(QChar(0x00eb), QLatin1Char('e'));
    return folded;
}

// Numbers are read by their place among the numbers, not among all codes. For the codes 3 1 PERF
// ACTIVE IND 3 S of a verb, the first 3 gives "3rd conj.", the 1 is dropped, and the last 3 puts a
// comma after "indicative" and adds "3rd person" before "singular". A zero prints nothing but
// still counts as a place.
QString WordForm::described() const
{
    QStringList words {partOfSpeech};
    const bool verbal = partOfSpeech == QLatin1String("V") || partOfSpeech == QLatin1String("VPAR")
        || partOfSpeech == QLatin1String("SUPINE");
    int digits = 0;
    for (const QString &code : codes) {
        bool number = false;
        const int n = code.toInt(&number);
        if (number) {
            ++digits;
            // Class, variant, then (verbs) person.
            if (digits == 1 && n > 0)
                words << ordinal(n) + (verbal ? QStringLiteral(" conj.") : QStringLiteral(" decl."));
            else if (digits == 3 && n > 0)
                words.last() += QLatin1Char(',');
            if (digits == 3 && n > 0)
                words << ordinal(n) + QStringLiteral(" person");
            continue;
        }
        const QString word = codeWords().value(code);
        if (!word.isEmpty())
            words << word;
    }
    QString text = words.join(QLatin1Char(' '));
    if (!remarks.isEmpty())
        text += QStringLiteral(" (") + remarks.join(QStringLiteral(", ")) + QLatin1Char(')');
    return text;
}

QString WordEntry::shortForm() const
{
    // Only the first meaning line is used, up to its first semicolon. An entry without meanings
    // gives an empty string here and is shown by its name alone.
    QString meaning = meanings.value(0).section(QLatin1Char(';'), 0, 0).trimmed();
    const QString name = headword.isEmpty() ? lemma : headword;
    return meaning.isEmpty() ? name : name + QStringLiteral(" - ") + meaning;
}

QStringList WordAnswer::lemmas() const
{
    QStringList lemmas;
    if (compound)
        return lemmas;
    // Several entries can share a lemma after the fold; the first keeps its place and the later
    // ones are dropped.
    for (const WordEntry &entry : entries) {
        if (!entry.lemma.isEmpty() && !lemmas.contains(entry.lemma))
            lemmas << entry.lemma;
    }
    return lemmas;
}

// The order of the tests matters. Notes and form lines are recognised before dictionary lines, and
// what is left over counts as a meaning only where the state allows it. An answer in which nothing
// but blank lines, pauses or notes is found keeps the kind Empty.
WordAnswer parseWordAnswer(const QString &text)
{
    WordAnswer answer;
    static const QRegularExpression unknown(QStringLiteral("^(\\S+)\\s+=+\\s+UNKNOWN\\s*$"));
    enum class After
    {
        Nothing,
        Form,
        Entry // a dictionary line, an affix's form line or a meaning: meanings may follow
    } after
        = After::Nothing;
    // Forms read but not yet given to an entry. They move into one at a dictionary line, at a
    // first meaning, or at the end of the text.
    QList<WordForm> pending;
    // Entries read so far are thrown away, so an Unreadable answer never carries part of an
    // analysis; notes already read stay.
    const auto fail = [&answer](const QString &why) {
        answer.kind = WordAnswer::Kind::Unreadable;
        answer.entries.clear();
        answer.error = why;
        return answer;
    };
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Splitting at the line feed leaves the carriage return of a CRLF line end in place.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // WordEngine answers the pauses but leaves their lines in the text, so they are skipped
        // here.
        const QString trimmed = line.trimmed();
        // "*": less frequent entries were left out.
        if (trimmed.isEmpty() || trimmed == QLatin1String("*")
            || trimmed == QLatin1String("MORE - hit RETURN/ENTER to continue"))
            continue;
        if (unknown.match(line).hasMatch()) {
            // UNKNOWN and an analysis exclude each other in both directions: it may not follow
            // forms or entries, and after it only skipped lines or another UNKNOWN line may come.
            if (answer.kind == WordAnswer::Kind::Known)
                return fail(QStringLiteral("\"%1\" follows an analysis").arg(trimmed));
            answer.kind = WordAnswer::Kind::Unknown;
            continue;
        }
        if (answer.kind == WordAnswer::Kind::Unknown)
            return fail(QStringLiteral("the line \"%1\" follows UNKNOWN").arg(trimmed));
        if (isNote(line)) {
            answer.notes << trimmed;
            if (line.startsWith(QLatin1String("Two words")))
                answer.compound = true;
            // A note closes the entry before it: a meaning directly after the note is an error
            // until a new form or dictionary line comes. Waiting forms are kept.
            after = After::Nothing;
            continue;
        }
        WordForm form;
        QString error;
        if (readFormLine(line, &form, &error)) {
            answer.kind = WordAnswer::Kind::Known;
            if (isAffix(form.partOfSpeech)) {
                // An affix becomes the last entry at once, so forms still waiting would lose their
                // place in the order.
                if (!pending.isEmpty())
                    return fail(QStringLiteral("an affix \"%1\" interrupts the forms of an entry").arg(trimmed));
                answer.entries.append(WordEntry {{form}, {}, {}, {}, {}});
                after = After::Entry;
            } else {
                pending.append(form);
                after = After::Form;
            }
            continue;
        }
        if (!error.isEmpty())
            return fail(error);
        if (isDictionaryLine(line)) {
            WordEntry entry;
            entry.forms = pending;
            entry.dictionary = trimmed;
            // Two spaces end the headword: "dico, dicere, dixi, dictus  V (3rd)   [XXXAO]" is cut
            // before the V. A line that holds the codes alone would give "[XXXAO]" as headword,
            // hence the check for the bracket.
            entry.headword = line.section(QStringLiteral("  "), 0, 0).trimmed();
            if (entry.headword.startsWith(QLatin1Char('[')))
                entry.headword.clear();
            // The headword must be settled first, since lemmaOf() falls back on the waiting forms
            // only when it is empty.
            entry.lemma = lemmaOf(entry.headword, pending);
            answer.entries.append(entry);
            answer.kind = WordAnswer::Kind::Known;
            pending.clear();
            after = After::Entry;
            continue;
        }
        // Forms followed by meanings without a dictionary line: more senses of
        // the entry above (or an irregular word's first entry, its own lemma).
        if (after == After::Form) {
            // An affix is never extended with the forms of another word; like an empty list, it
            // leads to a new entry.
            if (answer.entries.isEmpty() || isAffix(answer.entries.last().forms.value(0).partOfSpeech)) {
                WordEntry entry;
                entry.lemma = lemmaOf(QString(), pending);
                answer.entries.append(entry);
            }
            answer.entries.last().forms += pending;
            pending.clear();
            after = After::Entry;
        }
        // Reached directly for second and later meanings, and by falling through from the block
        // above for the first meaning after such forms.
        if (after == After::Entry) {
            answer.entries.last().meanings << trimmed;
            continue;
        }
        return fail(QStringLiteral("unexpected line \"%1\"").arg(trimmed));
    }
    // The text ended while forms were waiting; without an ordinary entry to take them the answer
    // is unreadable.
    if (!pending.isEmpty()) {
        // Forms printed after their entry (a supine's) belong to it.
        if (answer.entries.isEmpty() || isAffix(answer.entries.last().forms.value(0).partOfSpeech))
            return fail(QStringLiteral("forms without a dictionary line or meanings"));
        answer.entries.last().forms += pending;
    }
    return answer;
}
