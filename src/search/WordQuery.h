#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A query of words in the engine's syntax, matched against a text without
// the engine: words (a trailing "*" matches any ending), phrases between
// apostrophes or double quotes, "and" (also implied between terms), "or",
// "not" and parentheses. Case-insensitive; a word is a run of letters and
// digits.
class WordQuery
{
public:
    WordQuery();
    ~WordQuery();
    WordQuery(WordQuery &&) noexcept;
    WordQuery &operator=(WordQuery &&) noexcept;

    // The query of the text; on a refusal *error says why and the query
    // matches nothing.
    static WordQuery parse(const QString &text, QString *error);

    bool isValid() const { return m_root != nullptr; }
    bool matches(const QString &text) const;
    // The same for a text already split by wordsOf().
    bool matchesWords(const QStringList &words) const;

    // The words of a text as matching compares them.
    static QStringList wordsOf(const QString &text);

    struct Node;

private:
    std::unique_ptr<Node> m_root;
};
